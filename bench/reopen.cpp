#include "bench_program.hpp"
#include "command.hpp"

#include "corvane/frame/frame_update.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_editor/effects/platform_effect.hpp"

#include <fmt/format.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// Opens documents in turn in one window, as Ctrl+O does, and tells how much memory the program holds after each
// open: what grows with every open is memory that nothing frees. Needs a display.

namespace corvane::bench {
namespace {

constexpr double default_opens = 50;
constexpr int frames_after_open = 30;
constexpr std::chrono::milliseconds frame_interval{16};

/// What the program has allocated and not freed, large blocks of their own mappings included.
std::uint64_t heap_in_use() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Resident memory of the program's own, without the pages of mapped files, which the system may drop and read again
/// whenever other programs need room.
std::uint64_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:")) return std::stoull(line.substr(8)) * 1024;
    }
    return 0;
}

Result<std::string> reopen(const Arguments& arguments) {
    std::vector<std::filesystem::path> files{CORVANE_TRY(arguments.positional(0)),
                                             CORVANE_TRY(arguments.positional(1))};
    for (std::size_t index = 2;; ++index) {
        auto more = arguments.positional(index);
        if (!more) break;
        files.emplace_back(*more);
    }
    const auto opens = static_cast<int>(CORVANE_TRY(arguments.number("--opens", default_opens)));
    const std::unique_ptr<BenchProgram> program = CORVANE_TRY(start_bench_program(files.front()));
    shell::App& app = program->app;
    const auto frames = [&] {
        app.window->must_present = true;
        for (int frame = 0; frame < frames_after_open; ++frame) {
            shell::update_frame(app);
            std::this_thread::sleep_for(frame_interval);
        }
    };
    frames();
    std::vector<std::uint64_t> heap{heap_in_use()};
    std::vector<std::uint64_t> resident{resident_bytes()};
    for (int open = 1; open <= opens; ++open) {
        editor::queue_platform_effect(
            app.editor, editor::effect::OpenDocumentPath{files[static_cast<std::size_t>(open) % files.size()]});
        frames();
        heap.push_back(heap_in_use());
        resident.push_back(resident_bytes());
        fmt::print("open {}: heap {} KiB, resident {} KiB\n", open, heap.back() / 1024, resident.back() / 1024);
    }
    // After the first few opens every cache has met both documents; what grows past that grows for good.
    const std::size_t settled = std::min<std::size_t>(10, heap.size() - 1);
    const double per_open = heap.size() > settled + 1
                                ? (static_cast<double>(heap.back()) - static_cast<double>(heap[settled])) /
                                      static_cast<double>(heap.size() - 1 - settled)
                                : 0;
    const std::string report =
        fmt::format(R"({{"opens":{},"heap_start_kib":{},"heap_end_kib":{},"resident_start_kib":{},)"
                    R"("resident_end_kib":{},"heap_growth_per_open_kib":{:.1f}}})",
                    opens, heap.front() / 1024, heap.back() / 1024, resident.front() / 1024, resident.back() / 1024,
                    per_open / 1024);
    if (arguments.flag("--keep-all")) {
        // For a heap profiler: everything still held counts as held at the end.
        fmt::print("{}\n", report);
        std::fflush(stdout);
        std::_Exit(0);
    }
    return report;
}

const Command command("reopen", "FILE FILE [FILE...] [--opens N] [--keep-all]", reopen);

} // namespace
} // namespace corvane::bench
