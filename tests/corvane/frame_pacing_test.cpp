#include "corvane/events/app_events.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "shell_fixture.hpp"

namespace corvane::shell {
namespace {

/// The real window with a document open, run for a while.
class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = window::EventLoop::create(product_name);
        ASSERT_TRUE(created) << created.error() << "; run under scripts/with-display";
        loop = std::move(*created);
        const auto document = home.write("launch.lumenfold", corvane::test::rich_document_text());
        app = build_app_state(loop->poster(), document, test::folders_in(home));
        ASSERT_TRUE(handle_resumed(app, *loop));
        run_for(std::chrono::milliseconds(500));
    }

    /// Runs the loop; `each_turn` runs as the loop is about to wait.
    void run_for(Clock::duration duration, const std::function<void()>& each_turn = {}) {
        const Instant end = Clock::now() + duration;
        loop->run([&](const window::Event& event) {
            handle_app_event(app, event, *loop);
            if (!std::holds_alternative<window::AboutToWait>(event)) return;
            if (Clock::now() >= end) return loop->exit();
            if (each_turn) each_turn();
            loop->wake_at(std::min(app.next_redraw, end));
        });
    }

    corvane::test::ScratchFolder home;
    std::unique_ptr<window::EventLoop> loop;
    App app;
};

TEST_F(FramePacing, AnIdleWindowUpdatesFourTimesASecondAndDrawsNothingAgain) {
    const WindowState& window = *app.window;
    const std::uint64_t rendered = window.frames_rendered;
    const std::uint64_t presented = window.frames_presented;
    EXPECT_GE(presented, 1);
    run_for(std::chrono::seconds(1));
    EXPECT_GE(window.frames_rendered - rendered, 3);
    EXPECT_LE(window.frames_rendered - rendered, 6);
    EXPECT_EQ(window.frames_presented, presented);
}

TEST_F(FramePacing, FramesAskedForAtEveryTurnComeAtTheDisplayRate) {
    const WindowState& window = *app.window;
    const std::uint64_t rendered = window.frames_rendered;
    const Instant start = Clock::now();
    run_for(std::chrono::seconds(1), [&] { request_frame(app); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = static_cast<double>(window.frames_rendered - rendered) / seconds;
    EXPECT_GE(rate, 30);
    EXPECT_LE(rate, 62);
}

TEST_F(FramePacing, InputIsDrawnAtOnce) {
    const WindowState& window = *app.window;
    const std::uint64_t presented = window.frames_presented;
    // A focused control is drawn with a ring.
    queue_input_event(app, ui::input::Key{{ui::KeyKind::Tab, {}}, {}, ui::PressState::Pressed});
    run_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(app.ui_interaction.focus);
    EXPECT_GT(window.frames_presented, presented);
}

} // namespace
} // namespace corvane::shell
