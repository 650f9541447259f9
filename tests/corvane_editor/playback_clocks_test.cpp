#include "snapshot_fixture.hpp"

#include "corvane_editor/playback/playback_clocks.hpp"

#include <limits>

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace std::chrono_literals;

class PlaybackClocks : public testing::Test {
protected:
    ProjectID add(double duration, double fps = 60, TimelinePlayback mode = TimelinePlayback::Once) {
        Project project = board();
        project.timeline.edit().settings = {duration, fps, mode};
        return scene.add(std::move(project));
    }
    void link(ProjectID from, ProjectID to) { projects().at(from).next_project = to; }
    ProjectMap& projects() { return scene.scene.projects; }
    const ProjectClock& clock(ProjectID id) { return playback.clocks.at(id); }

    SceneBuilder scene;
    PlaybackState playback;
};

TEST_F(PlaybackClocks, QueriesNeverMakeAClock) {
    const ProjectID id = add(2);
    EXPECT_FALSE(is_project_playing(playback, id));
    EXPECT_EQ(project_playback_rate(playback, id), 1.0);
    EXPECT_EQ(project_playhead_time(playback, id), 0.0);
    EXPECT_TRUE(playback.clocks.empty());
}

TEST_F(PlaybackClocks, RestartingPlaysOnlyWhatLastsAndKeepsTheRate) {
    const ProjectID id = add(2);
    for (const double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        playback.clocks[id] = {.time = 1, .direction = -1, .rate = 0.5, .playing = true};
        restart_project_playback(playback, id, duration);
        EXPECT_FALSE(clock(id).playing);
        EXPECT_EQ(clock(id).time, 0.0);
        EXPECT_EQ(clock(id).rate, 0.5);
    }
    playback.composition_preview = CompositionPreview{{id, id}};
    restart_project_playback(playback, id, 2);
    EXPECT_TRUE(clock(id).playing);
    EXPECT_EQ(clock(id).direction, 1.0);
    EXPECT_FALSE(playback.composition_preview);
}

TEST_F(PlaybackClocks, EachModeMovesTheClockItsOwnWay) {
    const ProjectID once = add(2), loop = add(2, 60, TimelinePlayback::Loop),
                    bounce = add(2, 60, TimelinePlayback::PingPong), empty = add(0);
    for (const ProjectID id : {once, loop, bounce, empty}) playback.clocks[id] = {.time = 1.5, .playing = true};
    playback.clocks[loop].rate = 2;
    advance_playback(playback, projects(), 10); // the first advance only sets the time stamp
    EXPECT_EQ(clock(once).time, 1.5);
    advance_playback(playback, projects(), 11);
    EXPECT_EQ(clock(once).time, 2.0);
    EXPECT_FALSE(clock(once).playing);
    EXPECT_EQ(clock(loop).time, 1.5); // 1.5 + 2 wraps to 1.5
    EXPECT_EQ(clock(bounce).time, 1.5);
    EXPECT_EQ(clock(bounce).direction, -1.0);
    EXPECT_FALSE(clock(empty).playing);
    advance_playback(playback, projects(), 12.75); // back to 0, then forward again
    EXPECT_EQ(clock(bounce).time, 0.25);
    EXPECT_EQ(clock(bounce).direction, 1.0);
    advance_playback(playback, projects(), 12); // time stamps that go back move nothing
    EXPECT_EQ(clock(bounce).time, 0.25);

    projects().erase(loop);
    advance_playback(playback, projects(), 14);
    EXPECT_FALSE(playback.clocks.contains(loop));
}

TEST_F(PlaybackClocks, CompositionsStartOnlyOnWholeChains) {
    const ProjectID a = add(2), b = add(3), lone = add(1);
    link(a, b);
    link(b, a);
    playback.clocks[lone] = {.time = 0.5, .rate = 2, .playing = true};
    const PlaybackState before = playback;
    start_composition_playback(playback, a, projects(), true);
    EXPECT_FALSE(playback.composition_preview);
    EXPECT_EQ(playback.clocks.size(), before.clocks.size());
    start_composition_playback(playback, lone, projects(), true);
    EXPECT_FALSE(playback.composition_preview);
    link(b, scene.next<ProjectID>());
    start_composition_playback(playback, a, projects(), true);
    EXPECT_FALSE(playback.composition_preview);

    projects().at(b).next_project = lone;
    start_composition_playback(playback, a, projects(), true);
    ASSERT_TRUE(playback.composition_preview);
    EXPECT_EQ(playback.composition_preview->chain, (std::vector{a, b, lone}));
    EXPECT_TRUE(playback.composition_preview->playing);
    EXPECT_EQ(clock(lone).rate, 1.0);
    EXPECT_FALSE(clock(lone).playing);
}

TEST_F(PlaybackClocks, ACompositionOfNothingIsShownButNotPlayed) {
    const ProjectID a = add(0), b = add(0);
    link(a, b);
    start_composition_playback(playback, a, projects(), true);
    ASSERT_TRUE(playback.composition_preview);
    EXPECT_FALSE(playback.composition_preview->playing);
}

TEST_F(PlaybackClocks, TheCompositionDrivesItsMembers) {
    const ProjectID a = add(2), b = add(3);
    link(a, b);
    start_composition_playback(playback, a, projects(), true);
    advance_playback(playback, projects(), 0);
    advance_playback(playback, projects(), 3.5);
    EXPECT_EQ(playback.composition_preview->time, 3.5);
    EXPECT_EQ(clock(a).time, 2.0);
    EXPECT_EQ(clock(b).time, 1.5);
    EXPECT_FALSE(clock(b).playing);
    advance_playback(playback, projects(), 10);
    EXPECT_EQ(playback.composition_preview->time, 5.0);
    EXPECT_FALSE(playback.composition_preview->playing);
    EXPECT_FALSE(any_playback_running(playback));
}

TEST_F(PlaybackClocks, TheFastestPlayingProjectSetsTheFrameInterval) {
    EXPECT_EQ(next_frame_interval(projects(), playback), 250ms);
    const ProjectID slow = add(2, 0), fast = add(2, 1000), endless = add(2, std::numeric_limits<double>::infinity());
    playback.clocks[slow].playing = true;
    EXPECT_EQ(next_frame_interval(projects(), playback), 1s);
    playback.clocks[fast].playing = true;
    EXPECT_EQ(next_frame_interval(projects(), playback), 4'166'667ns);
    playback.clocks.clear();
    playback.clocks[endless].playing = true;
    EXPECT_EQ(next_frame_interval(projects(), playback), 250ms);

    const ProjectID a = add(2, 60), b = add(2, 60);
    link(a, b);
    playback.clocks[fast].playing = true;
    playback.composition_preview = CompositionPreview{{a, b}, 0, true};
    EXPECT_EQ(next_frame_interval(projects(), playback), 16'666'667ns);
}

} // namespace
} // namespace corvane::editor::test
