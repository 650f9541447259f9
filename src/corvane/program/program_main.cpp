#include "corvane/program/program_main.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/events/app_events.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane/frame/export_effects.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace corvane::shell {
namespace {

std::string informational_text(InformationalOption option) {
    switch (option) {
    case InformationalOption::Version: return version_text();
    case InformationalOption::ReleaseInfo: return release_info_text();
    case InformationalOption::Help: return help_text();
    }
    return {};
}

int stop_with(std::string_view error) {
    std::fputs(fmt::format("Error: {}\n", error).c_str(), stderr);
    return 1;
}

/// What the user asked to read must reach them: a full disk or a closed standard output is a failure, not a
/// success that printed nothing.
int answer(InformationalOption option) {
    const std::string text = informational_text(option);
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const std::error_code error(errno, std::generic_category());
    return stop_with(fmt::format("could not write to standard output: {}", error.message()));
}

} // namespace

int program_main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (const auto option = informational_option(arguments)) return answer(*option);
    if (const auto unknown = unknown_option(arguments)) {
        std::fputs(unknown_option_text(*unknown).c_str(), stderr);
        return command_line_misuse_status;
    }

    auto loop = window::EventLoop::create(product_name);
    if (!loop) return stop_with(loop.error());
    App app = build_app_state((*loop)->poster(), start_up_project_path(arguments));
    // The window system here has no separate resume notice: the program is resumed as it starts.
    if (auto resumed = handle_resumed(app, **loop); !resumed) return stop_with(resumed.error());
    (*loop)->run([&](const window::Event& event) { handle_app_event(app, event, **loop); });
    end_export_at_exit(app);
    finish_autosave(app);
    app = App();
    return 0;
}

} // namespace corvane::shell
