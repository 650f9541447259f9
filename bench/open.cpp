#include "command.hpp"

#include "corvane_base/file.hpp"
#include "corvane_document/format/document_file.hpp"

#include <fmt/format.h>

namespace corvane::bench {
namespace {

constexpr std::uint64_t max_file_bytes = 512 * 1024 * 1024;

Result<std::string> open(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const Stopwatch stopwatch;
    const auto bytes = read_file(path, max_file_bytes);
    if (!bytes) return fail(fmt::format("cannot read '{}': {}", path, bytes.error().cause.message()));
    const auto file = document::decode_document_file(text_of(*bytes));
    if (!file) return fail(describe(file.error()));
    return fmt::format(R"({{"seconds":{:.6f},"bytes":{}}})", stopwatch.seconds(), bytes->size());
}

const Command command("open", "FILE", open);

} // namespace
} // namespace corvane::bench
