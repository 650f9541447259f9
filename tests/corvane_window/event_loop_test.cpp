#include "window_test.hpp"

#include <thread>

namespace corvane::window {
namespace {

using namespace std::chrono_literals;
using Loop = WindowTest;

TEST_F(Loop, SleepsUntilItsDeadlineOrAPostedEvent) {
    const auto deadline = Clock::now() + 200ms;
    int turns = 0;
    loop->wake_at(deadline);
    loop->run([&](const Event& event) {
        turns += std::holds_alternative<AboutToWait>(event);
        if (Clock::now() >= deadline) loop->exit();
    });
    EXPECT_LT(turns, 50) << "the loop spins instead of sleeping";

    const std::jthread worker([poster = loop->poster()] {
        std::this_thread::sleep_for(50ms);
        poster.post({7});
    });
    std::uint64_t tag = 0;
    loop->run([&](const Event& event) {
        if (const auto* posted = std::get_if<Posted>(&event)) tag = posted->tag;
        if (tag != 0) loop->exit();
    });
    EXPECT_EQ(tag, 7u);
}

TEST_F(Loop, ManyRequestsMakeOneRedrawAfterTheInput) {
    window->request_redraw();
    loop->poster().post();
    window->request_redraw();
    run_until([] { return true; });

    EXPECT_EQ(all<Posted>().size(), 1u);
    EXPECT_EQ(all<RedrawRequested>().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<RedrawRequested>(events.back()));
}

TEST_F(Loop, ClosingOnlyAsks) {
    window->set_title("Renamed *");
    run_beside("xdotool key alt+F4");
    run_until([&] { return !all<CloseRequested>().empty(); });
    EXPECT_EQ(run_beside("xdotool search --onlyvisible --name '^Renamed \\*$'").text, fmt::format("{}\n", window_id()));
}

TEST(EventLoopDeathTest, NoDisplayIsAnErrorValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto create_without_display = [] {
        unsetenv("DISPLAY");
        std::fputs(EventLoop::create("Lumenfold").error().c_str(), stderr);
        std::exit(0);
    };
    EXPECT_EXIT(create_without_display(), ::testing::ExitedWithCode(0), "there is no display");
}

} // namespace
} // namespace corvane::window
