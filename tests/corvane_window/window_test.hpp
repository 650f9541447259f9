#pragma once

#include "corvane_window/window.hpp"
#include "support/shell_command.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <future>

namespace corvane::window {

/// A real, focused window on the display, and every event that it has had.
class WindowTest : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds patience{30};

    void SetUp() override {
        auto created = EventLoop::create("Lumenfold");
        ASSERT_TRUE(created) << created.error() << "; run under scripts/with-display";
        loop = std::move(*created);
        xdotool("mousemove 0 0");
        window.emplace(*loop, WindowOptions{.title = "Test window", .size = {400, 300}, .minimum_size = {200, 100}});
        window->show();
        run_until([&] { return !all<FocusChanged>().empty() && !all<Exposed>().empty(); });
        events.clear();
    }

    /// Runs the loop until `done`; fails the test if that takes absurdly long.
    void run_until(const std::function<bool()>& done) {
        const auto give_up = Clock::now() + patience;
        loop->run([&](const Event& event) {
            if (react) react(event);
            if (!std::holds_alternative<AboutToWait>(event)) return events.push_back(event);
            if (done() || Clock::now() > give_up) loop->exit();
            loop->wake_at(Clock::now() + std::chrono::milliseconds(10));
        });
        EXPECT_TRUE(done()) << "timed out";
    }

    /// Runs a command that needs the window to answer it.
    test::CommandOutput run_beside(const std::string& command) {
        auto output = std::async(std::launch::async, test::run_command, command);
        run_until([&] { return output.wait_for(Clock::duration::zero()) == std::future_status::ready; });
        return output.get();
    }

    template <typename Kind>
    std::vector<Kind> all() const {
        std::vector<Kind> found;
        for (const Event& event : events) {
            if (const auto* match = std::get_if<Kind>(&event)) found.push_back(*match);
        }
        return found;
    }

    static void xdotool(const std::string& arguments) {
        EXPECT_TRUE(test::run_command("timeout 30 xdotool " + arguments).succeeded) << arguments;
    }

    std::uint32_t window_id() const { return window->native().xcb_window; }

    std::unique_ptr<EventLoop> loop;
    std::optional<Window> window;
    std::vector<Event> events;
    std::function<void(const Event&)> react;
};

} // namespace corvane::window
