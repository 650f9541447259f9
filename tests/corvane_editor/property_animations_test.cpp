#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using editor_core::PropertyAnimationKind;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class PropertyAnimations : public AnimationTest {
protected:
    void animate(PropertyAnimationKind property, intent::Stagger stagger = {}) {
        frame({intent::AddPropertyAnimation{property, stagger}});
    }
    std::vector<double> starts() {
        std::vector<double> result;
        for (const AnimationClip& clip : clip_list()) result.push_back(clip.start_seconds);
        return result;
    }
    static std::vector<KeyframeValue> values(const PropertyTrack& track) {
        std::vector<KeyframeValue> result;
        for (const Keyframe& keyframe : track.keyframes) result.push_back(keyframe.value);
        return result;
    }
};

// The clip is named for its property in the language shown.
TEST_F(PropertyAnimations, TheClipIsNamedInTheLanguageShown) {
    board_in_animate_mode(1);
    select_layers({0});
    app.program_names.replace(editor_core::Language::German, {{"animate opacity", "Deckkraft animieren"}});
    animate(PropertyAnimationKind::Opacity);
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().name, "Deckkraft animieren");
}

TEST_F(PropertyAnimations, OpacityRunsTowardsTheFurtherEnd) {
    board_in_animate_mode(2);
    apply(EditProject{board, SetEntityTransform{layers[1], Transform{.opacity = 0.3f}}});
    select_layers({0, 1});
    set_playhead(4.5);
    animate(PropertyAnimationKind::Opacity);
    ASSERT_THAT(clips(), SizeIs(2));
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    const AnimationClip& first = clips().entry_at(0).second;
    EXPECT_EQ(first.name, "Animate Opacity");
    EXPECT_EQ(first.phase, ClipPhase::Custom);
    EXPECT_EQ(first.fill, (ClipFill{false, false}));
    EXPECT_EQ(first.start_seconds, 4.5);
    EXPECT_EQ(first.duration_seconds, 0.5) << "the rest of the timeline, at most a second";
    ASSERT_THAT(first.tracks, SizeIs(1));
    EXPECT_EQ(first.tracks[0].blend, TrackBlend::Replace);
    EXPECT_THAT(values(first.tracks[0]), ElementsAre(KeyframeValue{1.0f}, KeyframeValue{0.0f}));
    EXPECT_EQ(first.tracks[0].keyframes[0].easing, Easing{(CubicBezierEasing{0.42f, 0, 0.58f, 1})});
    EXPECT_EQ(first.tracks[0].keyframes[1].easing, Easing{LinearEasing{}});
    EXPECT_THAT(values(clips().entry_at(1).second.tracks[0]), ElementsAre(KeyframeValue{0.3f}, KeyframeValue{1.0f}));
}

TEST_F(PropertyAnimations, ScaleMovesBothAxesFromOneWhateverTheLayersScale) {
    board_in_animate_mode(1);
    apply(EditProject{board, SetEntityTransform{layers[0], Transform{.scale = 3}}});
    select_layers({0});
    animate(PropertyAnimationKind::Scale);
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& clip = last_clip();
    EXPECT_EQ(clip.duration_seconds, 1);
    ASSERT_THAT(clip.tracks, SizeIs(2));
    EXPECT_EQ(clip.tracks[0].property, AnimatedProperty{PropertyKind::ScaleX});
    EXPECT_EQ(clip.tracks[1].property, AnimatedProperty{PropertyKind::ScaleY});
    for (const PropertyTrack& track : clip.tracks)
        EXPECT_THAT(values(track), ElementsAre(KeyframeValue{1.0f}, KeyframeValue{1.2f}));
    EXPECT_NE(clip.tracks[0].id, clip.tracks[1].id);
    EXPECT_NE(clip.tracks[0].keyframes[0].id, clip.tracks[1].keyframes[0].id);
}

TEST_F(PropertyAnimations, AtTheEndOfTheTimelineAClipLastsOneFrame) {
    board_in_animate_mode(1);
    select_layers({0});
    set_playhead(5);
    animate(PropertyAnimationKind::PositionX);
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_DOUBLE_EQ(last_clip().duration_seconds, 1.0 / 60);
    EXPECT_DOUBLE_EQ(timeline_seconds(), 5 + 1.0 / 60) << "the timeline grows to hold it";
    EXPECT_EQ(last_clip().name, "Animate Move X");
}

TEST_F(PropertyAnimations, DistributingEndsTheLastClipWithTheTimeline) {
    board_in_animate_mode(3, 10);
    select_layers({0, 1, 2});
    animate(PropertyAnimationKind::Rotation, {.seconds = 0.2, .distribute = true});
    EXPECT_THAT(starts(), ElementsAre(0, 4.5, 9));
    frame({intent::Undo{}});
    animate(PropertyAnimationKind::Rotation, {.seconds = 0.2, .reverse = true});
    EXPECT_EQ(clips().entry_at(0).second.target, HierarchyNode{layers[2]});
    EXPECT_THAT(starts(), ElementsAre(0, 0.2, testing::DoubleEq(0.4)));
}

TEST_F(PropertyAnimations, AClipPastAnHourAbandonsEveryClip) {
    board_in_animate_mode(3);
    select_layers({0, 1, 2});
    set_playhead(3598);
    animate(PropertyAnimationKind::Opacity, {.seconds = 1});
    EXPECT_THAT(clips(), IsEmpty());
    EXPECT_THAT(app.document.history.undo, IsEmpty());
}

TEST_F(PropertyAnimations, OnlyLayersThatCarryThePropertyTakePart) {
    board_in_animate_mode(1);
    const EntityID text = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{text, new_text_entity({.content = "Title"})}});
    const GroupID group = add_group(board, {layers[0]});
    app.selection = {editor_core::LayerItem{board, group}, editor_core::LayerItem{board, text}};
    animate(PropertyAnimationKind::LetterSpacing, {.seconds = 0.5});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().target, HierarchyNode{text});
    EXPECT_EQ(last_clip().start_seconds, 0) << "the group is no target, so it holds no slot";
    EXPECT_THAT(values(last_clip().tracks[0]), ElementsAre(KeyframeValue{0.0f}, KeyframeValue{8.0f}));

    app.selection = {editor_core::LayerItem{board, group}};
    animate(PropertyAnimationKind::Width);
    EXPECT_THAT(clips(), SizeIs(1)) << "a group has no width";
    apply(EditProject{board, SetGroupLocked{group, true}});
    animate(PropertyAnimationKind::Opacity);
    EXPECT_THAT(clips(), SizeIs(1)) << "nor does a locked layer take part";
}

TEST_F(PropertyAnimations, ColoursAndSizesStartFromTheLayer) {
    board_in_animate_mode(1);
    Shape shape{RectangleGeometry{{40, 20}, 3}};
    shape.fill = WireFill{.color = {0.25f, 0.5f, 1, 0.75f}};
    const EntityID rectangle = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{rectangle, new_shape_entity(shape)}});
    app.selection = {editor_core::LayerItem{board, rectangle}};
    animate(PropertyAnimationKind::FillColor);
    EXPECT_THAT(values(last_clip().tracks[0]),
                ElementsAre(KeyframeValue{Color{0.25f, 0.5f, 1, 0.75f}}, KeyframeValue{Color{0.75f, 0.5f, 0, 0.75f}}));
    animate(PropertyAnimationKind::Width);
    EXPECT_THAT(values(last_clip().tracks[0]), ElementsAre(KeyframeValue{40.0f}, KeyframeValue{40 * 1.2f}));
    animate(PropertyAnimationKind::CornerRadius);
    EXPECT_THAT(values(last_clip().tracks[0]), ElementsAre(KeyframeValue{3.0f}, KeyframeValue{23.0f}));
    const std::size_t count = clips().size();
    animate(PropertyAnimationKind::StrokeColor);
    EXPECT_THAT(clips(), SizeIs(count)) << "the rectangle has no stroke";
}

TEST_F(PropertyAnimations, AHideCueLastsOneFrameAndKeepsHolding) {
    board_in_animate_mode(1);
    select_layers({0});
    set_playhead(2);
    frame({intent::AddVisibilityCue{false, {}}});
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& cue = last_clip();
    EXPECT_EQ(cue.name, "Hide");
    EXPECT_EQ(cue.phase, ClipPhase::Out);
    EXPECT_EQ(cue.start_seconds, 2);
    EXPECT_DOUBLE_EQ(cue.duration_seconds, 1.0 / 60);
    EXPECT_EQ(cue.fill, (ClipFill{false, true}));
    ASSERT_THAT(cue.tracks, SizeIs(1));
    EXPECT_EQ(cue.tracks[0].property, AnimatedProperty{PropertyKind::Visibility});
    EXPECT_THAT(values(cue.tracks[0]), ElementsAre(KeyframeValue{false}));
    frame({intent::AddVisibilityCue{true, {}}});
    EXPECT_EQ(last_clip().name, "Show");
    EXPECT_EQ(last_clip().phase, ClipPhase::In);
}

} // namespace
} // namespace corvane::editor::test
