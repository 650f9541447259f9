#include "animation_fixture.hpp"
#include "corvane_text_motion/type_on_appearance.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using text_motion::TextMotionOrder;
using text_motion::TextMotionPreset;
using text_motion::TextMotionTarget;
using text_motion::TypeOnAppearance;

class TextMotion : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 10);
        text = add_text_layer("Hello there");
    }

    void apply_motion(TextMotionPreset preset, TextMotionTarget target = TextMotionTarget::Layer,
                      TypeOnAppearance appearance = TypeOnAppearance::Normal) {
        frame({intent::ApplyTextMotionPreset{preset, target, TextMotionOrder::Forward, appearance, 0.05}});
    }
    intent::AddTextCounterAnimation counter(double from, double to, double seconds = 2) {
        return {.from = from, .to = to, .prefix = "$", .duration_seconds = seconds};
    }
    std::vector<AnimationClip> clips_on(HierarchyNode target) {
        std::vector<AnimationClip> found;
        for (const AnimationClip& clip : clips().values())
            if (clip.target == target) found.push_back(clip);
        return found;
    }

    EntityID text;
};

TEST_F(TextMotion, APresetOnATextLayerStartsAtThePlayheadForItsUnitDuration) {
    select(board, {text});
    set_playhead(2);
    apply_motion(TextMotionPreset::KineticPop);
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().start_seconds, 2);
    EXPECT_DOUBLE_EQ(last_clip().duration_seconds, 0.72);
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem{editor_core::LayerItem{board, text}}));
}

// The clips a preset adds take its name in the language shown; those it made before keep the name they were given.
TEST_F(TextMotion, TheClipsAddedAreNamedInTheLanguageShown) {
    select(board, {text});
    apply_motion(TextMotionPreset::KineticPop);
    app.program_names.replace(editor_core::Language::Spanish, {{"kinetic pop", "Pop cinético"}});
    set_playhead(5);
    apply_motion(TextMotionPreset::KineticPop);
    ASSERT_THAT(clips(), SizeIs(2));
    EXPECT_EQ(clips().entry_at(0).second.name, "Kinetic pop");
    EXPECT_EQ(last_clip().name, "Pop cinético");
}

TEST_F(TextMotion, OnlyTypeOnTakesALetterAppearance) {
    select(board, {text});
    apply_motion(TextMotionPreset::TypeOn, TextMotionTarget::Layer, TypeOnAppearance::Blur);
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(text_motion::type_on_appearance_of_clip(last_clip()), TypeOnAppearance::Blur);
    const Scene typed = app.scene();
    apply_motion(TextMotionPreset::BlurReveal, TextMotionTarget::Layer, TypeOnAppearance::Blur);
    EXPECT_NE(app.scene(), typed) << "the appearance is dropped rather than refused";
}

TEST_F(TextMotion, AUnitGroupTakesThePresetForItsUnitsAndStaysSelected) {
    const EntityID hello = add_text_layer("Hello"), world = add_text_layer("world");
    const GroupID units = add_group(board, {hello, world});
    Group role = project(board).groups.at(units);
    role.role = TextMotionUnits{text, TextMotionGranularity::Word};
    apply(ReplaceProject{board, [&] {
                             Project changed = project(board);
                             changed.groups.at(units) = role;
                             return changed;
                         }()});
    select(board, {units});
    apply_motion(TextMotionPreset::WordRise, TextMotionTarget::Word);
    EXPECT_THAT(clips_on(hello), SizeIs(1));
    EXPECT_THAT(clips_on(world), SizeIs(1));
    EXPECT_EQ(undo_steps(), 1u);
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem{editor_core::LayerItem{board, units}}));
    const Scene before = app.scene();
    apply_motion(TextMotionPreset::WordRise, TextMotionTarget::Line);
    EXPECT_EQ(app.scene(), before) << "a group keeps the units it was split into";
    // The press that does nothing says why, and the next one that works takes that back.
    EXPECT_EQ(app.authoring_notice.kind, "text_motion");
    EXPECT_EQ(app.authoring_notice.state, "error");
    EXPECT_EQ(app.authoring_notice.message,
              "Cannot apply Word Rise: an existing text-unit group can only reuse its original segmentation");
    apply_motion(TextMotionPreset::SpringTracking, TextMotionTarget::Layer);
    EXPECT_EQ(app.scene(), before);
    EXPECT_EQ(app.authoring_notice.message,
              "Cannot apply Spring Tracking: the selection has none of the properties that this preset animates");
    apply_motion(TextMotionPreset::KineticPop, TextMotionTarget::Layer);
    EXPECT_NE(app.scene(), before);
    EXPECT_EQ(app.authoring_notice.message, "");
}

TEST_F(TextMotion, NothingButATextOrAUnitGroupTakesAPreset) {
    const GroupID plain = add_group(board, {layers[0]});
    const Scene before = app.scene();
    for (const editor_core::SelectionItem item :
         {editor_core::SelectionItem{board}, editor_core::SelectionItem{editor_core::LayerItem{board, plain}},
          editor_core::SelectionItem{editor_core::LayerItem{board, layers[0]}}, editor_core::SelectionItem{}}) {
        app.selection = {item};
        apply_motion(TextMotionPreset::WordRise);
        EXPECT_EQ(app.scene(), before);
    }
}

TEST_F(TextMotion, TheTypeOnAppearanceChangesOnlyWhenItDiffers) {
    select(board, {text});
    apply_motion(TextMotionPreset::TypeOn);
    const ClipID type_on = last_clip_id();
    const auto set = [&](TypeOnAppearance appearance) {
        frame({intent::SetTypeOnAppearance{board_reference(), intent::reference_string(type_on), appearance}});
    };
    const std::size_t steps = undo_steps();
    set(TypeOnAppearance::Normal);
    EXPECT_EQ(undo_steps(), steps);
    set(TypeOnAppearance::FromSide);
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_EQ(text_motion::type_on_appearance_of_clip(last_clip()), TypeOnAppearance::FromSide);
}

TEST_F(TextMotion, AnInterpolationPerTextSharesACohortWhenThereAreSeveral) {
    const EntityID second = add_text_layer("Other");
    select(board, {text, layers[0]});
    set_playhead(1);
    frame({intent::AddTextContentAnimation{"Hello", "World", 2, TextTransitionKind::MaskSlide}});
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& single = last_clip();
    EXPECT_EQ(single.name, "Interpolate Text");
    EXPECT_EQ(single.target, HierarchyNode(text));
    EXPECT_FALSE(single.cohort);
    EXPECT_EQ(single.start_seconds, 1);
    EXPECT_EQ(single.duration_seconds, 2);
    EXPECT_EQ(single.fill, (ClipFill{false, true}));
    EXPECT_EQ(single.text_transition, TextTransitionParameters{});
    ASSERT_THAT(single.tracks, SizeIs(3));
    EXPECT_THAT(single.tracks[0].keyframes,
                ElementsAre(testing::Field(&Keyframe::value, KeyframeValue{std::string("Hello")}),
                            testing::Field(&Keyframe::value, KeyframeValue{std::string("World")})));
    EXPECT_EQ(single.tracks[1].keyframes[0].value, KeyframeValue{TextTransitionKind::MaskSlide});
    EXPECT_EQ(single.tracks[2].keyframes[0].value, KeyframeValue{TextDisplacementSide::Both});

    select(board, {text, second});
    frame({intent::AddTextContentAnimation{"A", "B", 1, TextTransitionKind::Fade}});
    const auto first_clips = clips_on(text), second_clips = clips_on(second);
    ASSERT_THAT(first_clips, SizeIs(2));
    ASSERT_THAT(second_clips, SizeIs(1));
    ASSERT_TRUE(first_clips[1].cohort && second_clips[0].cohort);
    EXPECT_EQ(first_clips[1].cohort, second_clips[0].cohort);
    EXPECT_EQ(first_clips[1].cohort->name, "Interpolate Text");
}

TEST_F(TextMotion, ACounterIsCutAtTheTimelinesEndButLastsAFrame) {
    set_timeline(10, 30);
    select(board, {text});
    set_playhead(9.5);
    frame({counter(0, 100)});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().duration_seconds, 0.5);
    EXPECT_EQ(last_clip().name, "Counter");
    EXPECT_EQ(last_clip().fill, (ClipFill{true, true}));
    EXPECT_EQ(last_clip().tracks[0].keyframes[1].value, (KeyframeValue{CounterValue{100, {.prefix = "$"}}}));
    set_playhead(10);
    frame({counter(0, 100)});
    EXPECT_DOUBLE_EQ(last_clip().duration_seconds, 1.0 / 30);
    EXPECT_EQ(timeline_seconds(), 10) << "the timeline keeps its length";
}

TEST_F(TextMotion, CountersAndInterpolationsRefuseWhatTheyCannotShow) {
    const EntityID locked = add_text_layer("Locked");
    apply(EditProject{board, SetEntityLocked{locked, true}});
    const GroupID group = add_group(board, {layers[0]});
    select(board, {text});
    auto many_decimals = counter(0, 1);
    many_decimals.decimals = 7;
    auto long_affix = counter(0, 1);
    long_affix.suffix = std::string(65, 's');
    const Scene before = app.scene();
    frame({counter(5, 5), many_decimals, long_affix, counter(0, NAN), counter(0, 1, 0), counter(0, 1, INFINITY)});
    select(board, {locked});
    frame({intent::AddTextContentAnimation{"A", "B", 1, TextTransitionKind::Fade}});
    app.selection = {editor_core::LayerItem{board, group}};
    frame({intent::AddTextContentAnimation{"A", "B", 1, TextTransitionKind::Fade}});
    EXPECT_EQ(app.scene(), before);

    auto widest = counter(0, 1);
    widest.minimum_integer_digits = 12;
    select(board, {text});
    frame({widest});
    EXPECT_THAT(clips(), SizeIs(1));
}

} // namespace
} // namespace corvane::editor::test
