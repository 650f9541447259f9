#include "corvane/app/app_startup.hpp"
#include "corvane/events/app_events.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "shell_fixture.hpp"
#include "support/shell_command.hpp"

#include <fmt/format.h>

#include <csignal>
#include <fstream>
#include <future>
#include <thread>

namespace corvane::shell {
namespace {

using corvane::test::run_command;

/// The program with a scratch home and nothing of the caller's settings.
std::string program(const corvane::test::ScratchFolder& home, std::string_view arguments,
                    std::string_view environment = "") {
    // A test that fails while a dialog is up must not wait for the program for ever.
    return fmt::format(
        "timeout -s KILL 240 env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME {} HOME='{}' '{}' {}",
        environment, home.path().string(), LUMENFOLD_PROGRAM, arguments);
}

/// The first visible window whose name matches, or nothing. A window that goes away while xdotool reads the names
/// stops it with an X error (BadWindow), as happens just after a dialog closes, so then it looks again.
std::string visible_window(std::string_view pattern) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto found = run_command(fmt::format("xdotool search --onlyvisible --name '{}' 2>&1", pattern));
        if (found.text.find("X Error") != std::string::npos) continue;
        return found.succeeded ? found.text.substr(0, found.text.find('\n')) : std::string();
    }
    return {};
}

TEST(Program, AnswersTheVersionWithoutADisplayAndWritesNothing) {
    corvane::test::ScratchFolder home;
    EXPECT_EQ(run_command(program(home, "--version extra.lumenfold", "-u DISPLAY")).text, "Lumenfold 0.1.0\n");
    const auto info = run_command(program(home, "--release-info", "-u DISPLAY"));
    EXPECT_TRUE(info.succeeded);
    EXPECT_EQ(info.text, release_info_text());
    EXPECT_TRUE(home.names().empty());
}

TEST(Program, WithoutADisplayOrAGpuAStartEndsWithAClearMessage) {
    corvane::test::ScratchFolder home;
    const auto no_display = run_command(program(home, "2>&1", "-u DISPLAY"));
    EXPECT_FALSE(no_display.succeeded);
    EXPECT_THAT(no_display.text, testing::StartsWith("Error: there is no display"));
    const auto no_gpu = run_command(program(home, "2>&1", "VK_ICD_FILENAMES=/nonexistent.json"));
    EXPECT_FALSE(no_gpu.succeeded);
    EXPECT_THAT(no_gpu.text, testing::HasSubstr("Error: initialize Lumenfold GPU: "));
}

/// Runs the program until the test is done with its windows, then closes it.
class RunningProgram {
public:
    RunningProgram(const corvane::test::ScratchFolder& home, std::string_view arguments,
                   std::string_view environment = "")
        : pid_file_(home / "program.pid"),
          // The shell notes its pid and becomes the program's timeout, which hands a signal on to the program.
          output_(std::async(std::launch::async, run_command,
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
        for (const auto give_up = Clock::now() + std::chrono::seconds(60); Clock::now() < give_up;) {
            if (std::string window = visible_window(pattern); !window.empty()) return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    static std::string name_of(const std::string& window) {
        const std::string name = run_command("xdotool getwindowname " + window).text;
        return name.substr(0, name.find('\n'));
    }
    /// Presses a key in a window, such as Return for a dialog's default button.
    static void press(const std::string& window, std::string_view key) {
        run_command(fmt::format("timeout 20 xdotool windowactivate --sync {} key --clearmodifiers {}", window, key));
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
    /// Asks the window to close until the program ends, saying Yes to the discard question. Under load a key sent
    /// while a dialog is going away can be lost, so one request is not always enough.
    corvane::test::CommandOutput close(const std::string& main_window) {
        constexpr int attempts = 20;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            press(main_window, "alt+F4");
            if (output_.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return output_.get();
            const std::string dialog = visible_window("^Discard unsaved changes\\?$");
            if (!dialog.empty()) press(dialog, "Return");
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

class Recovery : public ::testing::Test {
protected:
    std::filesystem::path snapshot() const {
        return home / ".local/state/lumenfold/recovery/active-document.lumenfold-recovery";
    }
    void SetUp() override {
        home.write(snapshot().lexically_relative(home.path()), corvane::test::rich_document_text());
    }

    corvane::test::ScratchFolder home;
};

TEST_F(Recovery, YesRestoresAnEarlierRunsAutosaveAsUnsavedAndUntitled) {
    RunningProgram running(home, "");
    running.answer("^Restore unsaved work\\?$", "Return");
    const std::string window = running.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    // The restored document is unsaved, so closing asks first; Yes lets the window close.
    RunningProgram::press(window, "alt+F4");
    running.answer("^Discard unsaved changes\\?$", "Return");
    running.close(window);
    EXPECT_FALSE(std::filesystem::exists(snapshot()));
}

TEST_F(Recovery, NoRemovesTheAutosave) {
    RunningProgram running(home, "");
    running.answer("^Restore unsaved work\\?$", "Escape");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_FALSE(std::filesystem::exists(snapshot()));
    EXPECT_TRUE(running.close(window).succeeded);
}

TEST_F(Recovery, IsOfferedBeforeTheProjectNamedOnTheCommandLine) {
    // Opening the project first would leave this run's autosave to replace the earlier one.
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    RunningProgram running(home, "'" + document.string() + "'");
    running.answer("^Restore unsaved work\\?$", "Return");
    // The restored work is unsaved, so the project asks before it replaces it; No keeps the restored work.
    running.answer("^Discard unsaved changes\\?$", "Escape");
    const std::string window = running.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    running.close(window);
}

TEST(Program, BringsBackAnEditAutosavedBeforeItWasKilled) {
    corvane::test::ScratchFolder home;
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    const auto snapshot = home / ".local/state/lumenfold/recovery/active-document.lumenfold-recovery";
    {
        RunningProgram running(home, "'" + document.string() + "'", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        const std::string window = running.await_window("^launch.lumenfold - Lumenfold$");
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(run_command("timeout 60 /usr/bin/python3 '" PRESS_BUTTON_SCRIPT "' 'Add mark'").text,
                  "pressed Add mark\n");
        // The first autosave comes 10 s after the start.
        for (int wait = 0; wait < 300 && !std::filesystem::exists(snapshot); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(std::filesystem::exists(snapshot));
        const std::string pid = run_command("xdotool getwindowpid " + window).text;
        ASSERT_FALSE(pid.empty());
        run_command("kill -9 " + pid);
        EXPECT_FALSE(running.finish().succeeded);
    }
    const auto saved = document::decode_document_file(home.read(snapshot.lexically_relative(home.path())));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->scene.marks.size(), test::rich_scene().marks.size() + 1) << "the snapshot holds the new mark";

    RunningProgram restarted(home, "");
    restarted.answer("^Restore unsaved work\\?$", "Return");
    const std::string window = restarted.await_window("^Untitled \\* - Lumenfold$");
    ASSERT_FALSE(window.empty());
    // Saved under a name of its own, the restored document holds the edit.
    const auto restored = home / "restored.lumenfold";
    RunningProgram::press(window, "ctrl+s");
    const std::string dialog = restarted.await_window("^Save Lumenfold project$");
    ASSERT_FALSE(dialog.empty());
    run_command(fmt::format("timeout 20 xdotool windowactivate --sync {} key --clearmodifiers ctrl+a type '{}'", dialog,
                            restored.string()));
    restarted.answer("^Save Lumenfold project$", "Return");
    ASSERT_FALSE(restarted.await_window("^restored.lumenfold - Lumenfold$").empty());
    const auto reopened = document::decode_document_file(home.read("restored.lumenfold"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->scene.marks.size(), test::rich_scene().marks.size() + 1);
    EXPECT_TRUE(restarted.close(window).succeeded);
}

TEST(Program, StartsOnTheHubAndClosesWhenAsked) {
    corvane::test::ScratchFolder home;
    RunningProgram running(home, "");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_EQ(RunningProgram::name_of(window), "Lumenfold");
    const auto ended = running.close(window);
    EXPECT_TRUE(ended.succeeded) << ended.text;
}

TEST(Program, AStartUpProjectThatCannotBeOpenedIsReportedAndTheHubShown) {
    corvane::test::ScratchFolder home;
    RunningProgram running(home, "'" + (home / "missing.lumenfold").string() + "'");
    running.answer("^Could not open project$", "Return");
    const std::string window = running.await_window("^Lumenfold$");
    EXPECT_TRUE(running.close(window).succeeded);
}

TEST(Program, AScreenReaderPressesAButtonByItsName) {
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    corvane::test::ScratchFolder home;
    const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
    auto loop = window::EventLoop::create(product_name).value();
    App app = build_app_state(loop->poster(), document, test::folders_in(home));
    ASSERT_TRUE(handle_resumed(app, *loop));

    auto reader =
        std::async(std::launch::async, run_command, "timeout 60 /usr/bin/python3 '" PRESS_BUTTON_SCRIPT "' Undo");
    std::vector<ui::input::AccessibilityAction> actions;
    const auto give_up = Clock::now() + std::chrono::seconds(60);
    loop->run([&](const window::Event& event) {
        handle_app_event(app, event, *loop);
        if (std::holds_alternative<window::AccessibilityRequest>(event)) {
            for (const ui::InputEvent& queued : app.frame_input.events)
                if (const auto* action = std::get_if<ui::input::AccessibilityAction>(&queued))
                    actions.push_back(*action);
        }
        const bool answered = reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (std::holds_alternative<window::AboutToWait>(event) && (answered || Clock::now() > give_up)) loop->exit();
    });
    EXPECT_EQ(reader.get().text, "pressed Undo\n");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].action, ui::AccessibilityActionKind::Click);
    ASSERT_TRUE(app.accessibility_nodes);
    const auto& nodes = app.accessibility_nodes->nodes;
    const auto pressed = std::ranges::find(nodes, actions[0].target, &ui::AccessibilityNode::id);
    ASSERT_NE(pressed, nodes.end());
    EXPECT_EQ(pressed->label, "Undo");
    unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}

} // namespace
} // namespace corvane::shell
