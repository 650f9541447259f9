#include "corvane_media/process/tool_request.hpp"

#include "corvane_base/utf8.hpp"

namespace corvane::media {

std::string program_text(const std::filesystem::path& program) { return utf8::repaired(program.native()); }

Result<ProcessOutput, MediaError> tool_output_or_error(std::string_view tool, ProcessOutput output) {
    if (output.status == 0) return output;
    return fail(media_errors::Failed{
        utf8::repaired(tool), std::string(utf8::trim(utf8::repaired(text_of(output.stderr_bytes)))), output.status});
}

} // namespace corvane::media
