#include "bench_program.hpp"
#include "command.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/temporary_file.hpp"

#include <fmt/format.h>

namespace corvane::bench {
namespace {

constexpr double default_frames = 200;

/// One frame update of the real window with the file open: when the picture must reach the screen, and when it is
/// the picture already there. Needs a display.
Result<std::string> window_frame(const Arguments& arguments) {
    const std::filesystem::path file = CORVANE_TRY(arguments.positional(0));
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    const std::unique_ptr<BenchProgram> program = CORVANE_TRY(start_bench_program(file));
    shell::App& app = program->app;
    if (app.editor.hub.visible || app.editor.scene().projects.empty())
        return fail(fmt::format("'{}' did not open as a document", file.string()));

    const auto measure = [&](bool present) {
        double seconds = 0;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            app.window->must_present = present;
            const Stopwatch watch;
            shell::update_frame(app);
            seconds += watch.seconds();
        }
        return 1000 * seconds / static_cast<double>(frames);
    };
    shell::update_frame(app);
    const double presented_ms = measure(true);
    const double unchanged_ms = measure(false);
    return fmt::format(R"({{"presented_ms":{:.3f},"unchanged_ms":{:.3f},"frames":{},"size":[{},{}]}})", presented_ms,
                       unchanged_ms, frames, app.window->surface_size.width, app.window->surface_size.height);
}

const Command command("window_frame", "FILE [--frames N]", window_frame);

} // namespace
} // namespace corvane::bench
