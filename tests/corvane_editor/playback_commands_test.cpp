#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class PlaybackCommands : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 5);
        app.selection = {board};
    }
    const ProjectClock& clock() { return app.playback.clocks.at(board); }
};

TEST_F(PlaybackCommands, ThePlayheadStaysOnTheTimeline) {
    for (const auto& [sent, expected] : {std::pair{-3.0, 0.0}, {1e9, 5.0}, {NAN, 0.0}, {2.5, 2.5}}) {
        frame({intent::SetPlayhead{sent}});
        EXPECT_EQ(clock().time, expected) << sent;
    }
    app.selection.clear();
    frame({intent::SetPlayhead{1}});
    EXPECT_EQ(clock().time, 2.5) << "nothing is active";
}

TEST_F(PlaybackCommands, ACompositionSeeksEachOfItsMembers) {
    const ProjectID second = add_project({{500, 0}, {600, 100}});
    app.selection = {board};
    TimelineSettings settings = project(second).timeline->settings;
    settings.duration_seconds = 6;
    apply(EditProject{second, SetTimelineSettings{settings}});
    set_timeline(4);
    app.playback.composition_preview = CompositionPreview{{board, second}};
    frame({intent::SetPlayhead{5}});
    EXPECT_EQ(app.playback.clocks.at(board).time, 4);
    EXPECT_EQ(app.playback.clocks.at(second).time, 1);
    EXPECT_FALSE(app.playback.clocks.at(second).playing);
    frame({intent::TogglePlayback{}});
    EXPECT_TRUE(app.playback.composition_preview->playing);
}

TEST_F(PlaybackCommands, PlayingOnceAtTheEndStartsOverWhileALoopPlaysOn) {
    frame({intent::SetPlayhead{5}, intent::TogglePlayback{}});
    EXPECT_EQ(clock().time, 0);
    EXPECT_TRUE(clock().playing);
    frame({intent::TogglePlayback{}});
    EXPECT_FALSE(clock().playing);

    frame({intent::SetLooping{true}});
    EXPECT_EQ(project(board).timeline->settings.playback, TimelinePlayback::Loop);
    frame({intent::SetPlayhead{5}, intent::TogglePlayback{}});
    EXPECT_EQ(clock().time, 5);
    EXPECT_TRUE(clock().playing);
    frame({intent::SetLooping{true}});
    EXPECT_THAT(app.document.history.undo, SizeIs(2)) << "recorded even when unchanged";
}

TEST_F(PlaybackCommands, RatesOutsideTheirRangeAreIgnored) {
    for (const auto& [rate, expected] : {std::pair{0.1, 0.1}, {4.0, 4.0}, {0.09, 4.0}, {4.01, 4.0}, {NAN, 4.0}}) {
        frame({intent::SetPlaybackRate{rate}});
        EXPECT_EQ(clock().rate, expected) << rate;
    }
}

TEST_F(PlaybackCommands, TheTimelineNeverCutsItsContent) {
    AnimationClip clip{.name = "Clip", .target = layers[0]};
    clip.start_seconds = 1;
    clip.duration_seconds = 2;
    insert_clip(clip);
    set_playhead(4);
    const auto length = [&](double seconds) { return intent::SetTimelineDuration{board_reference(), seconds}; };
    const Scene before = app.scene();
    frame({length(2.5), length(5), length(3600.5), length(NAN)});
    EXPECT_EQ(app.scene(), before);
    frame({length(3)});
    EXPECT_EQ(timeline_seconds(), 3);
    EXPECT_EQ(clock().time, 3) << "the playhead moves to the new end";
    frame({length(3600), intent::CommitEdit{}});
    EXPECT_EQ(timeline_seconds(), 3600);
    EXPECT_THAT(app.document.history.undo, SizeIs(1)) << "one drag of the handle";
}

} // namespace
} // namespace corvane::editor::test
