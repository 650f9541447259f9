#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using editor_core::AnimationPreset;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class AnimationPresets : public AnimationTest {
protected:
    std::vector<double> starts() {
        std::vector<double> result;
        for (const AnimationClip& clip : clip_list()) result.push_back(clip.start_seconds);
        return result;
    }
};

TEST_F(AnimationPresets, OneLayerGetsAClipAtThePlayheadInsideTheTimeline) {
    board_in_animate_mode(1);
    select_layers({0});
    set_playhead(1);
    const FrameCommands commands = commands_of({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    ASSERT_THAT(commands, SizeIs(1));
    const auto* step = std::get_if<history::RecordSeparate>(&commands[0]);
    ASSERT_TRUE(step);
    const auto* edit = std::get_if<EditProject>(&step->operation);
    ASSERT_TRUE(edit && edit_as<AddClip>(edit->edit));
    apply_frame_commands(app, commands);
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().name, "Fade in");
    EXPECT_EQ(last_clip().start_seconds, 1);
    EXPECT_EQ(last_clip().target, HierarchyNode{layers[0]});
    EXPECT_EQ(timeline_seconds(), 5);
}

TEST_F(AnimationPresets, AClipPastTheEndLengthensTheTimelineInTheSameStep) {
    board_in_animate_mode(1);
    select_layers({0});
    set_playhead(4.8);
    const Scene before = app.scene();
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_DOUBLE_EQ(last_clip().start_seconds + last_clip().duration_seconds, 5.25);
    EXPECT_DOUBLE_EQ(timeline_seconds(), 5.25);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), before);

    set_playhead(3599.8);
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    EXPECT_EQ(app.scene(), before) << "no clip may end after an hour";
}

TEST_F(AnimationPresets, SeveralLayersAreStaggeredInSelectionOrder) {
    board_in_animate_mode(3);
    set_playhead(1);
    select_layers({2, 0, 1});
    frame({intent::ApplyAnimationPreset{AnimationPreset::Pop}});
    ASSERT_THAT(clips(), SizeIs(3));
    EXPECT_THAT(starts(), ElementsAre(1, 1.1, testing::DoubleEq(1.2)));
    EXPECT_EQ(clips().entry_at(0).second.target, HierarchyNode{layers[2]});
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::Undo{}});

    frame({intent::ApplyAnimationPresetToSelection{AnimationPreset::Pop, {.seconds = 0.5, .reverse = true}}});
    EXPECT_EQ(clips().entry_at(0).second.target, HierarchyNode{layers[1]}) << "the last selected layer starts first";
    EXPECT_THAT(starts(), ElementsAre(1, 1.5, 2));
}

TEST_F(AnimationPresets, ALockedLayerKeepsItsSlot) {
    board_in_animate_mode(3);
    apply(EditProject{board, SetEntityLocked{layers[1], true}});
    select_layers({0, 1, 2});
    frame({intent::ApplyAnimationPresetToSelection{AnimationPreset::Pop, {.seconds = 0.5}}});
    EXPECT_THAT(starts(), ElementsAre(0, 1));

    apply(EditProject{board, SetEntityLocked{layers[0], true}});
    select_layers({0});
    const std::size_t steps = undo_steps();
    frame({intent::ApplyAnimationPreset{AnimationPreset::Pop}});
    EXPECT_EQ(undo_steps(), steps) << "a locked layer takes no clip";
}

TEST_F(AnimationPresets, DistributingSpreadsTheClipsOverTheRestOfTheTimeline) {
    struct Case {
        double timeline;
        double stagger;
    };
    for (const Case& c : {Case{10, 3}, Case{1, 1.0 / 30}}) {
        board_in_animate_mode(4, c.timeline);
        set_timeline(c.timeline, 30);
        select_layers({0, 1, 2, 3});
        frame({intent::ApplyAnimationPresetToSelection{AnimationPreset::Jelly, {.seconds = 9, .distribute = true}}});
        ASSERT_THAT(clips(), SizeIs(4));
        EXPECT_DOUBLE_EQ(starts()[3], 3 * c.stagger);
        EXPECT_DOUBLE_EQ(timeline_seconds(), std::max(c.timeline, 3 * c.stagger + 1));
    }
}

TEST_F(AnimationPresets, AGroupAndItsChildBothGetAClip) {
    board_in_animate_mode(1);
    const GroupID group = add_group(board, {layers[0]});
    app.selection = {editor_core::LayerItem{board, group}, editor_core::LayerItem{board, layers[0]}};
    frame({intent::ApplyAnimationPreset{AnimationPreset::Shake}});
    EXPECT_THAT(clips(), SizeIs(2));
}

TEST_F(AnimationPresets, ASecondFadeInDoesNotHoldItsStartBeforeItBegins) {
    board_in_animate_mode(1);
    select_layers({0});
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    EXPECT_EQ(last_clip().fill, (ClipFill{true, true}));
    set_playhead(2);
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    EXPECT_EQ(last_clip().fill, (ClipFill{false, true}));
}

TEST_F(AnimationPresets, ClipsOfOnePresetHaveIdsOfTheirOwnAndLayerCommandsStillWork) {
    board_in_animate_mode(2);
    select_layers({0, 1});
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    ASSERT_THAT(clips(), SizeIs(4));
    std::set<TrackID> tracks;
    std::set<KeyframeID> keyframes;
    for (const AnimationClip& clip : clip_list()) {
        for (const PropertyTrack& track : clip.tracks) {
            tracks.insert(track.id);
            for (const Keyframe& keyframe : track.keyframes) keyframes.insert(keyframe.id);
        }
    }
    EXPECT_THAT(tracks, SizeIs(4));
    EXPECT_THAT(keyframes, SizeIs(8));

    frame({intent::SetEditorMode{.mode = editor_core::EditorMode::Edit}});
    frame({intent::DuplicateSelection{}});
    EXPECT_THAT(clips(), SizeIs(8));
    frame({intent::GroupSelection{}});
    EXPECT_THAT(project(board).groups, SizeIs(1));
    frame({intent::DeleteSelection{}});
    EXPECT_THAT(project(board).hierarchy, SizeIs(2));
    EXPECT_THAT(clips(), SizeIs(4));
}

TEST_F(AnimationPresets, AGroupedPresetJoinsTheCohortOfItsClip) {
    board_in_animate_mode(1);
    select_layers({0});
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    const ClipID first = last_clip_id();
    set_playhead(4.9);
    frame({intent::ApplyAnimationPresetGrouped{AnimationPreset::Pulse, board_reference(),
                                               intent::reference_string(first)}});
    ASSERT_THAT(clips(), SizeIs(2));
    ASSERT_TRUE(last_clip().cohort);
    EXPECT_EQ(last_clip().cohort->name, "Animation Group");
    EXPECT_EQ(clips().at(first).cohort, last_clip().cohort);
    EXPECT_DOUBLE_EQ(last_clip().start_seconds, 5 - 1.2) << "the clip still ends inside the timeline";
    EXPECT_EQ(last_clip().target, HierarchyNode{layers[0]});
    EXPECT_EQ(timeline_seconds(), 5);

    frame({intent::ApplyAnimationPresetGrouped{AnimationPreset::Pop, board_reference(),
                                               intent::reference_string(last_clip_id())}});
    ASSERT_THAT(clips(), SizeIs(3));
    EXPECT_EQ(last_clip().cohort, clips().at(first).cohort);

    app.selection = {app.environment.ids.next<ProjectID>()};
    const std::size_t steps = undo_steps();
    frame({intent::ApplyAnimationPresetGrouped{AnimationPreset::Pop, board_reference(),
                                               intent::reference_string(first)}});
    EXPECT_EQ(undo_steps(), steps) << "only clips of the primary selection's project";
}

TEST_F(AnimationPresets, NothingHappensInEditMode) {
    board = add_project();
    layers = add_layers(board, 1);
    select_layers({0});
    frame({intent::ApplyAnimationPreset{AnimationPreset::FadeIn}});
    EXPECT_THAT(clips(), IsEmpty());
}

} // namespace
} // namespace corvane::editor::test
