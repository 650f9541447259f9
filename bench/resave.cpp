#include "command.hpp"

#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/project_file.hpp"

#include <fmt/format.h>

namespace corvane::bench {
namespace {

// Opens a project file and saves it elsewhere as the editor does, keeping its sources and thumbnail.
Result<std::string> resave(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const std::string out = CORVANE_TRY(arguments.positional(1));
    const Stopwatch opening;
    const auto opened = project_store::load_project_file(path);
    if (!opened) return fail(describe(opened.error()));
    const double open_seconds = opening.seconds();

    const Stopwatch encoding;
    const auto folder = project_store::resolve_project_directory(out);
    if (!folder) return fail(describe(folder.error()));
    const auto text = project_store::encode_project_file(opened->file.scene, opened->retained(), out);
    if (!text) return fail(describe(text.error()));
    const double encode_seconds = encoding.seconds();

    const Stopwatch writing;
    if (auto written = project_store::write_project_atomically(out, *folder, bytes_of(*text)); !written) {
        return fail(describe(written.error()));
    }
    return fmt::format(R"({{"open_seconds":{:.6f},"encode_seconds":{:.6f},"write_seconds":{:.6f},"bytes":{}}})",
                       open_seconds, encode_seconds, writing.seconds(), text->size());
}

const Command command("resave", "FILE OUT", resave);

} // namespace
} // namespace corvane::bench
