#pragma once

#include "corvane/app/app.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/temporary_file.hpp"
#include "corvane_window/event_loop.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace corvane::bench {

/// The real program in a window, with a home folder of its own that goes when it does, so that no preference,
/// recovery snapshot or library of the machine's user changes what is measured, and no dialog waits for an answer.
/// Needs a display.
struct BenchProgram {
    std::unique_ptr<window::EventLoop> loop;
    TemporaryFolder home;
    shell::App app;
};

/// Starts the program as a user would, opening `file` when one is given, up to the window's first resume. Fails
/// with the first error or warning that the start-up showed, such as a file that does not open.
Result<std::unique_ptr<BenchProgram>> start_bench_program(const std::optional<std::filesystem::path>& file);

/// Saves what the display shows as a PNG once the window has shown its last frame, so that two builds' pictures of
/// the same moment can be compared to the pixel. Needs ffmpeg.
Result<> save_screen(const std::filesystem::path& png);

} // namespace corvane::bench
