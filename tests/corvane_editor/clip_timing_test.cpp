#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class ClipTiming : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(2, 10);
        select_layers({0});
        id = add_clip({{0, 0.0f}, {1, 1.0f}});
    }

    intent::Intent timing(double start, double duration) {
        return intent::SetAnimationClipTiming{board_reference(), intent::reference_string(id), start, duration};
    }
    intent::SetAnimationClipProperties properties() {
        const AnimationClip& current = clip(id);
        return {board_reference(),     intent::reference_string(id), current.name, current.phase, current.anchor,
                current.start_seconds, current.duration_seconds};
    }
    std::vector<PropertyKind> track_kinds() {
        std::vector<PropertyKind> kinds;
        for (const PropertyTrack& track : clip(id).tracks) kinds.push_back(track.property.kind);
        return kinds;
    }

    ClipID id;
};

TEST_F(ClipTiming, ADragPastTheEndLengthensTheTimelineButNotPastAnHour) {
    const Scene before = app.scene();
    for (const auto& refused : {timing(3599, 2), timing(-1, 2), timing(1, 0), timing(1, 2), timing(NAN, 1)}) {
        frame({refused});
        EXPECT_EQ(app.scene(), before);
    }
    EXPECT_THAT(app.document.history.undo, IsEmpty());
    frame({timing(4, 3)});
    frame({intent::CommitEdit{}});
    EXPECT_EQ(clip(id).start_seconds, 4);
    EXPECT_EQ(timeline_seconds(), 10);
    const Scene inside = app.scene();
    frame({timing(3598, 2)});
    frame({intent::CommitEdit{}});
    EXPECT_EQ(clip(id).start_seconds, 3598);
    EXPECT_EQ(timeline_seconds(), 3600);
    EXPECT_THAT(app.document.history.undo, SizeIs(2)) << "the clip and the timeline move in one step";
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), inside);
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(ClipTiming, ADragWithinAndThenPastTheEndIsOneStep) {
    const Scene before = app.scene();
    frame({timing(5, 2)});
    frame({timing(9, 2)});
    frame({timing(12, 2)});
    frame({timing(6, 2)});
    frame({intent::CommitEdit{}});
    EXPECT_EQ(clip(id).start_seconds, 6);
    EXPECT_EQ(timeline_seconds(), 14) << "the timeline does not shrink back";
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(ClipTiming, MovingSeveralClipsIsAllOrNothing) {
    const ClipID other = add_clip({{0, 0.0f}, {1, 1.0f}}, PropertyKind::Opacity, 1);
    const Scene before = app.scene();
    using Edit = intent::AnimationTimingEdit;
    const auto move = [&](std::vector<Edit> edits) {
        frame({intent::SetAnimationClipsTiming{board_reference(), edits}});
    };
    move({{intent::reference_string(id), 2, 1}, {intent::reference_string(other), 2, -1}});
    move({{intent::reference_string(id), 2, 1}, {intent::reference_string(ClipID{{5, 5}}), 2, 1}});
    EXPECT_EQ(app.scene(), before);
    app.selection.clear();
    move({{intent::reference_string(id), 2, 1}, {intent::reference_string(other), 11, 1}});
    EXPECT_EQ(clip(id).start_seconds, 2);
    EXPECT_EQ(clip(other).start_seconds, 11);
    EXPECT_EQ(timeline_seconds(), 12) << "the selection plays no part, and the timeline grows";
}

TEST_F(ClipTiming, TheInspectorSetsEverySettingButKeepsToTheTimeline) {
    auto change = properties();
    change.start_seconds = 9;
    frame({change});
    EXPECT_EQ(clip(id).start_seconds, 1) << "the inspector does not lengthen the timeline";
    change = properties();
    change.name = "   ";
    frame({change});
    EXPECT_EQ(clip(id).name, "Clip");

    change = properties();
    change.name = " Intro ";
    change.phase = ClipPhase::Loop;
    change.anchor = ClipAnchor::TopLeft;
    change.fill_before = true;
    change.repeat_count = 3;
    change.alternate = true;
    change.repeat_period_seconds = 0.5;
    frame({change});
    EXPECT_EQ(clip(id).name, " Intro ");
    EXPECT_EQ(clip(id).phase, ClipPhase::Loop);
    EXPECT_EQ(clip(id).anchor, ClipAnchor::TopLeft);
    EXPECT_EQ(clip(id).fill, (ClipFill{true, false}));
    EXPECT_EQ(clip(id).repeat, (ClipRepeat{RepeatFinite{3}, true}));
    EXPECT_EQ(clip(id).repeat_period_seconds, 0.5);

    struct Case {
        std::uint32_t count;
        bool infinite;
        RepeatCount expected;
    };
    for (const Case& c :
         {Case{1, false, RepeatOnce{}}, Case{0, false, RepeatOnce{}}, Case{3, true, RepeatInfinite{}}}) {
        change = properties();
        change.repeat_count = c.count;
        change.repeat_infinite = c.infinite;
        frame({change});
        EXPECT_EQ(clip(id).repeat.count, c.expected);
        EXPECT_FALSE(clip(id).repeat_period_seconds) << "a period that is not sent is dropped";
    }
}

TEST_F(ClipTiming, SplittingAUniformScaleMakesTwoAxes) {
    AnimationClip scaled = clip(id);
    scaled.tracks.clear();
    for (int copy = 0; copy < 2; ++copy) {
        PropertyTrack track{app.environment.ids.next<TrackID>(), PropertyKind::Scale, TrackBlend::Multiply};
        track.keyframes = {{app.environment.ids.next<KeyframeID>(), 0, 1.0f, CubicBezierEasing{}},
                           {app.environment.ids.next<KeyframeID>(), 1, 2.0f}};
        scaled.tracks.push_back(std::move(track));
    }
    id = insert_clip(scaled);
    const auto split = intent::SplitAnimationScaleAxes{board_reference(), intent::reference_string(id)};
    frame({split});
    EXPECT_THAT(track_kinds(), ElementsAre(PropertyKind::ScaleX, PropertyKind::ScaleY, PropertyKind::Scale));
    const PropertyTrack& x = clip(id).tracks[0];
    const PropertyTrack& y = clip(id).tracks[1];
    EXPECT_EQ(x.id, scaled.tracks[0].id);
    EXPECT_EQ(x.keyframes, scaled.tracks[0].keyframes);
    EXPECT_NE(y.id, x.id);
    EXPECT_NE(y.keyframes[0].id, x.keyframes[0].id);
    EXPECT_EQ(y.keyframes[0].easing, x.keyframes[0].easing);
    EXPECT_EQ(y.blend, TrackBlend::Multiply);
    const std::size_t steps = undo_steps();
    frame({split});
    EXPECT_EQ(undo_steps(), steps) << "already split";
}

TEST_F(ClipTiming, AMotionPathStartsAsAnArcAndAnAbsoluteOneStartsAtItsTarget) {
    apply(EditProject{board, SetEntityTransform{layers[0], Transform{.position = {30, 40}}}});
    intent::SetAnimationMotionPath path{board_reference(), intent::reference_string(id), true};
    frame({path});
    ASSERT_TRUE(clip(id).motion_path);
    const MotionPath arc = *clip(id).motion_path;
    ASSERT_THAT(arc.geometry.subpaths, SizeIs(1));
    EXPECT_EQ(arc.geometry.subpaths[0].nodes[1].position, (Position{160, 0}));
    EXPECT_EQ(arc.geometry.subpaths[0].nodes[0].out_handle, (Position{48, -64}));
    EXPECT_EQ(arc.positioning, MotionPathPositioning::Relative);
    EXPECT_THAT(commands_of({path}), IsEmpty()) << "the same settings again";

    path.positioning = MotionPathPositioning::Absolute;
    path.follow_tangent = true;
    frame({path});
    const MotionPath& absolute = *clip(id).motion_path;
    EXPECT_EQ(absolute.geometry.subpaths[0].nodes[0].position, (Position{30, 40}));
    EXPECT_EQ(absolute.geometry.subpaths[0].nodes[1].in_handle, (Position{142, -24}));
    EXPECT_EQ(absolute.orientation, MotionPathOrientation{FollowOrientation{0}});
    path.enabled = false;
    frame({path});
    EXPECT_FALSE(clip(id).motion_path);
}

TEST_F(ClipTiming, TracksAreReorderedAndReblended) {
    AnimationClip several = clip(id);
    for (const PropertyKind kind : {PropertyKind::PositionX, PropertyKind::Rotation}) {
        PropertyTrack track{app.environment.ids.next<TrackID>(), kind};
        track.keyframes = {{app.environment.ids.next<KeyframeID>(), 0, 1.0f}};
        several.tracks.push_back(std::move(track));
    }
    id = insert_clip(several);
    const auto reorder = [&](std::size_t track, std::optional<std::size_t> before) {
        return intent::ReorderAnimationTrack{board_reference(), intent::reference_string(id),
                                             track_reference(id, track),
                                             before ? std::optional(track_reference(id, *before)) : std::nullopt};
    };
    EXPECT_THAT(commands_of({reorder(2, std::nullopt)}), IsEmpty()) << "the last track stays last";
    EXPECT_THAT(commands_of({reorder(1, 1)}), IsEmpty());
    frame({reorder(2, 0)});
    EXPECT_THAT(track_kinds(), ElementsAre(PropertyKind::Rotation, PropertyKind::Opacity, PropertyKind::PositionX));
    frame({reorder(0, std::nullopt)});
    EXPECT_THAT(track_kinds(), ElementsAre(PropertyKind::Opacity, PropertyKind::PositionX, PropertyKind::Rotation));

    frame({intent::SetAnimationTrackBlend{board_reference(), intent::reference_string(id), track_reference(id, 1),
                                          TrackBlend::Add}});
    EXPECT_EQ(clip(id).tracks[1].blend, TrackBlend::Add);
}

TEST_F(ClipTiming, OnlyClipsOfThePrimarySelectionsProjectChange) {
    app.selection = {add_project({{600, 0}, {610, 10}})};
    const Scene before = app.scene();
    frame({timing(2, 1), properties(), intent::SplitAnimationScaleAxes{board_reference(), intent::reference_string(id)},
           intent::SetAnimationMotionPath{board_reference(), intent::reference_string(id), true}});
    EXPECT_EQ(app.scene(), before);
}

} // namespace
} // namespace corvane::editor::test
