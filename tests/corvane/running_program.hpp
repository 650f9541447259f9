#pragma once

#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

// The real program in a window of the test's display, played through the window system.
namespace corvane::shell {

/// The program with a scratch home and nothing of the caller's settings.
inline std::string program(const corvane::test::ScratchFolder& home, std::string_view arguments,
                           std::string_view environment = "") {
    // A test that fails while a dialog is up must not wait for the program for ever.
    return fmt::format(
        "timeout -s KILL 240 env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME {} HOME='{}' '{}' {}",
        environment, home.path().string(), LUMENFOLD_PROGRAM, arguments);
}

/// The first visible window whose name matches, or nothing. A window that goes away while xdotool reads the names
/// stops it with an X error (BadWindow), as happens just after a dialog closes, so then it looks again.
inline std::string visible_window(std::string_view pattern) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto found =
            corvane::test::run_command(fmt::format("xdotool search --onlyvisible --name '{}' 2>&1", pattern));
        if (found.text.find("X Error") != std::string::npos) continue;
        return found.succeeded ? found.text.substr(0, found.text.find('\n')) : std::string();
    }
    return {};
}

/// Runs the program until the test is done with its windows, then closes it.
class RunningProgram {
public:
    RunningProgram(const corvane::test::ScratchFolder& home, std::string_view arguments,
                   std::string_view environment = "")
        : pid_file_(home / "program.pid"),
          // The shell notes its pid and becomes the program's timeout, which hands a signal on to the program.
          output_(std::async(std::launch::async, corvane::test::run_command,
                             fmt::format("echo $$ > '{}'; exec {} 2>&1", pid_file_.string(),
                                         program(home, arguments, environment)))) {}
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    /// A test that stops early ends the program, rather than waiting for it until it is killed.
    ~RunningProgram() {
        if (output_.valid() && output_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) end();
    }

    /// The id of the first visible window whose name matches, waiting a minute for it.
    std::string await_window(std::string_view pattern) const {
        for (const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < give_up;) {
            if (std::string window = visible_window(pattern); !window.empty()) return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    static std::string name_of(const std::string& window) {
        const std::string name = corvane::test::run_command("xdotool getwindowname " + window).text;
        return name.substr(0, name.find('\n'));
    }
    /// Presses a key in a window, such as Return for a dialog's default button.
    static void press(const std::string& window, std::string_view key) {
        corvane::test::run_command(
            fmt::format("timeout 20 xdotool windowactivate --sync {} key --clearmodifiers {}", window, key));
    }
    /// Answers the dialog whose name matches with the keys, again while it stays up: under load a key sent as the
    /// dialog appears can be lost.
    void answer(std::string_view pattern, std::string_view keys) const {
        std::string dialog = await_window(pattern);
        for (int attempt = 0; attempt < 10 && !dialog.empty(); ++attempt) {
            press(dialog, keys);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            dialog = visible_window(pattern);
        }
    }
    /// Asks the window to close until the program ends, saying Yes to the discard question (Enter would say No). Under
    /// load a key sent while a dialog is going away can be lost, so one request is not always enough.
    corvane::test::CommandOutput close(const std::string& main_window) {
        constexpr int attempts = 20;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            press(main_window, "alt+F4");
            if (output_.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return output_.get();
            const std::string dialog = visible_window("^Discard unsaved changes\\?$");
            if (!dialog.empty()) press(dialog, "alt+y");
            if (output_.wait_for(std::chrono::seconds(1)) == std::future_status::ready) return output_.get();
        }
        ADD_FAILURE() << "the program did not close";
        return end();
    }

    /// Waits for a program that ends by itself.
    corvane::test::CommandOutput finish() { return output_.get(); }

private:
    /// Stops the program and returns what it wrote.
    corvane::test::CommandOutput end() {
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::ifstream pid_file(pid_file_);
            if (int pid = 0; pid_file >> pid && pid > 0) {
                ::kill(pid, SIGTERM);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return output_.get();
    }

    std::filesystem::path pid_file_;
    std::future<corvane::test::CommandOutput> output_;
};

} // namespace corvane::shell
