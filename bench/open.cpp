#include "command.hpp"

#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/project_file.hpp"

#include <fmt/format.h>

namespace corvane::bench {
namespace {

// Reads, decodes and checks the package as the open flow does.
Result<std::string> open(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const Stopwatch stopwatch;
    const auto bytes = project_store::read_project_bytes(path);
    if (!bytes) return fail(describe(bytes.error()));
    const auto opened = project_store::decode_project_file(text_of(*bytes), path);
    if (!opened) return fail(describe(opened.error()));
    return fmt::format(R"({{"seconds":{:.6f},"bytes":{}}})", stopwatch.seconds(), bytes->size());
}

const Command command("open", "FILE", open);

} // namespace
} // namespace corvane::bench
