#include "corvane_media/process/media_input.hpp"

namespace corvane::media {
namespace {

constexpr std::size_t max_token_length = 12;

bool is_ascii_alphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string media_temp_token(std::string_view text) {
    std::string token;
    for (const char c : text) {
        if (token.size() == max_token_length) break;
        if (is_ascii_alphanumeric(c)) token += c;
    }
    return token.empty() ? "media" : token;
}

Result<TemporaryFile, MediaError> stage_media_input(ByteSpan bytes, std::string_view extension) {
    auto staged = TemporaryFile::create(system_temporary_folder(), "corvane-media-", "." + media_temp_token(extension));
    if (!staged) return fail(media_errors::Io{staged.error()});
    if (auto written = staged->file().write_all(bytes); !written) return fail(media_errors::Io{written.error()});
    return std::move(*staged);
}

} // namespace corvane::media
