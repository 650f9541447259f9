#include "bench_program.hpp"
#include "command.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/temporary_file.hpp"
#include "corvane_showcase/showcase.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace corvane::bench {
namespace {

constexpr double default_frames = 240;
constexpr double default_step = 40;
constexpr std::chrono::seconds showcase_wait{30};

struct Timings {
    double mean = 0, median = 0, p95 = 0, max = 0;
    std::size_t over_budget = 0;
};

Timings summarise(std::vector<double> ms, double budget_ms) {
    Timings t;
    if (ms.empty()) return t;
    for (const double m : ms) {
        t.mean += m;
        if (m > budget_ms) ++t.over_budget;
    }
    t.mean /= static_cast<double>(ms.size());
    std::ranges::sort(ms);
    t.median = ms[ms.size() / 2];
    t.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    t.max = ms.back();
    return t;
}

/// How long ago this process was started by exec, to the kernel's tick (10 ms here); none where /proc cannot say.
std::optional<double> milliseconds_since_exec() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: the fields are counted after its last parenthesis.
    const std::size_t name_end = text.rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(name_end + 1));
    std::string field;
    // The state is field 3 and the start time field 22.
    for (int index = 3; index < 22; ++index) fields >> field;
    unsigned long long start_ticks = 0;
    if (!(fields >> start_ticks)) return std::nullopt;
    timespec now{};
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    if (ticks_per_second <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double since_boot_ms = static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    return since_boot_ms - static_cast<double>(start_ticks) * 1000 / static_cast<double>(ticks_per_second);
}

/// The real window on the project hub: when its first frame is presented and how many showcase pieces it had by
/// then, when all of them are in, and then every presented frame while the hub's list is scrolled to its end and
/// back with the pointer over the tiles, in wall time and in the processor time of all the program's threads (the
/// software device's included). Needs a display.
Result<std::string> hub_scroll(const Arguments& arguments) {
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    const auto step = static_cast<float>(CORVANE_TRY(arguments.number("--step", default_step)));
    const Stopwatch since_start;
    const std::unique_ptr<BenchProgram> program = CORVANE_TRY(start_bench_program(std::nullopt));
    shell::App& app = program->app;
    app.window->must_present = true;
    shell::update_frame(app);
    const double first_frame_ms = since_start.seconds() * 1000;
    const std::optional<double> since_exec_ms = milliseconds_since_exec();
    const std::size_t pieces_at_first_frame = app.editor.showcase_projects.size();

    const std::size_t pieces = showcase::showcase_pieces().size();
    while (app.showcase_loader && since_start.seconds() < showcase_wait.count()) {
        app.window->must_present = true;
        shell::update_frame(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double all_in_ms = since_start.seconds() * 1000;
    if (app.editor.showcase_projects.size() != pieces)
        return fail(fmt::format("only {} of {} showcase pieces arrived", app.editor.showcase_projects.size(), pieces));

    // The pointer rests over the tiles, as it does while a wheel scrolls them.
    const auto size = app.window->surface_size;
    const ui::UiVec2 over_tiles{static_cast<float>(size.width) / app.scale_factor * 0.6f,
                                static_cast<float>(size.height) / app.scale_factor * 0.5f};
    const bool still = arguments.flag("--still"), away = arguments.flag("--pointer-away");
    if (!away) shell::queue_input_event(app, ui::input::PointerMoved{over_tiles});
    shell::update_frame(app);
    if (const auto shot = arguments.option("--shot")) CORVANE_TRY(save_screen(*shot));

    std::vector<double> ms;
    ms.reserve(frames);
    const double cpu_before = process_cpu_ms();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Down for the first half, back up for the second.
        const float delta = frame < frames / 2 ? -step : step;
        if (!still) shell::queue_input_event(app, ui::input::Scroll{{0, delta}});
        app.window->must_present = true;
        const Stopwatch watch;
        shell::update_frame(app);
        ms.push_back(watch.seconds() * 1000);
    }
    const double cpu_per_frame = (process_cpu_ms() - cpu_before) / static_cast<double>(frames);
    constexpr double frame_budget_ms = 1000.0 / 60;
    const Timings t = summarise(ms, frame_budget_ms);
    return fmt::format(
        R"({{"first_frame_ms":{:.1f},"first_frame_since_exec_ms":{},"pieces_at_first_frame":{},"all_pieces_in_ms":{:.1f},)"
        R"("scroll_frames":{},"mean_ms":{:.2f},"median_ms":{:.2f},"p95_ms":{:.2f},"max_ms":{:.2f},)"
        R"("over_16_7_ms":{},"cpu_ms_per_frame":{:.1f},"size":[{},{}]}})",
        first_frame_ms, since_exec_ms ? fmt::format("{:.0f}", *since_exec_ms) : "null", pieces_at_first_frame,
        all_in_ms, frames, t.mean, t.median, t.p95, t.max, t.over_budget, cpu_per_frame, size.width, size.height);
}

// `--still` presents the same frames without scrolling, and `--pointer-away` leaves the pointer over the sidebar,
// where no tile plays and the wheel moves nothing: together they time the hub's picture alone. `--shot PNG` saves the
// screen before the scrolling.
const Command command("hub_scroll", "[--frames N] [--step PIXELS] [--still] [--pointer-away] [--shot PNG]", hub_scroll);

} // namespace
} // namespace corvane::bench
