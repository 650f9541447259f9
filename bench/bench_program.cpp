#include "bench_program.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <thread>

namespace corvane::bench {
namespace {

/// Nobody is there to answer a dialog: it would hold the bench for good. Errors and warnings are kept for the
/// report, questions are answered No, file dialogs are cancelled and the pasteboard is empty.
class UnattendedPlatform final : public shell::ShellPlatform {
public:
    void show_error(std::string_view title, std::string_view message) override { note(title, message); }
    void show_warning(std::string_view title, std::string_view message) override { note(title, message); }
    bool ask_yes_or_no(std::string_view, std::string_view, window::Answer) override { return false; }
    std::optional<std::filesystem::path> choose_file_to_open(const window::FileDialog&) override { return {}; }
    std::optional<std::filesystem::path> choose_file_to_save(const window::FileDialog&) override { return {}; }
    Result<std::string> read_clipboard_text() override { return std::string(); }
    Result<> write_clipboard_text(std::string_view) override { return {}; }

    /// The first error or warning shown, as "title: message".
    std::optional<std::string> first_message;

private:
    void note(std::string_view title, std::string_view message) {
        if (!first_message) first_message = fmt::format("{}: {}", title, message);
    }
};

} // namespace

Result<std::unique_ptr<BenchProgram>> start_bench_program(const std::optional<std::filesystem::path>& file) {
    auto loop = CORVANE_TRY(window::EventLoop::create(shell::product_name));
    auto created = TemporaryFolder::create(system_temporary_folder(), "lumenfold-bench-");
    if (!created) return fail(created.error().message());
    const std::filesystem::path home = created->path();
    const shell::EnvironmentLookup environment = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return home.string();
        return std::nullopt;
    };
    auto poster = loop->poster();
    auto program = std::unique_ptr<BenchProgram>(
        new BenchProgram{std::move(loop), std::move(*created),
                         shell::build_app_state(poster, file,
                                                {shell::user_folders("lumenfold", environment),
                                                 shell::user_folders("corvane", environment)})});
    const auto platform = std::make_shared<UnattendedPlatform>();
    program->app.platform = platform;
    CORVANE_TRY(shell::handle_resumed(program->app, *program->loop));
    if (platform->first_message) return fail(*platform->first_message);
    return program;
}

Result<> save_screen(const std::filesystem::path& png) {
    // The surface shows each frame from a thread of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const char* display = std::getenv("DISPLAY");
    if (!display) return fail(std::string("no display to take a picture of"));
    const std::string command =
        fmt::format("ffmpeg -nostdin -v error -y -f x11grab -i '{}' -frames:v 1 '{}'", display, png.string());
    if (std::system(command.c_str()) != 0) return fail(fmt::format("could not save '{}'", png.string()));
    return {};
}

} // namespace corvane::bench
