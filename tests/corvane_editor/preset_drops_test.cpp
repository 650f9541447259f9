#include "animation_fixture.hpp"
#include "corvane_editor/handlers/text_motion.hpp"
#include "corvane_editor/operations/preset_drops.hpp"

namespace corvane::editor::test {
namespace {

using editor_core::AnimationPreset;
using testing::SizeIs;

// The canvas fills the window's 800 × 600 points and shows world (0, 0) at its centre, where the board starts.
const editor_canvas::ScreenRect canvas{0, 0, 800, 600};
Position on_screen(float x, float y) { return {400 + x, 300 + y}; }

class PresetDrops : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1);
        // The text's 200 × 80 box lies at (100, 50) of the board, above the small rectangle at its corner.
        text = add_text_layer("Hello");
        Transform moved;
        moved.position = {100, 50};
        apply(EditProject{board, SetEntityTransform{text, moved}});
        app.selection.clear();
    }

    std::optional<DropTarget> target_at(const PresetDrag& preset, Position pointer) {
        return preset_drop_target_at(app, app.scene().projects, canvas, preset, pointer);
    }
    void release(const PresetDrag& preset, Position pointer) {
        app.preset_drag = preset;
        app.preset_drag_point = pointer;
        FrameCommands commands;
        release_preset_drag(app, app.scene().projects, canvas, pointer, commands);
        apply_frame_commands(app, std::move(commands));
    }

    const PresetDrag fade_in = AnimationPreset::FadeIn;
    const PresetDrag interpolation = TextInterpolationDrag{};
    EntityID text;
};

TEST_F(PresetDrops, ThePresetGoesToTheLayerUnderThePointerWithItsOutline) {
    const auto target = target_at(fade_in, on_screen(150, 60));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->project, board);
    EXPECT_EQ(target->node, HierarchyNode(text));
    EXPECT_EQ(target->outline, (std::array<Position, 4>{on_screen(100, 50), on_screen(300, 50), on_screen(300, 130),
                                                        on_screen(100, 130)}));
    EXPECT_FALSE(target_at(fade_in, on_screen(350, 60))) << "nothing lies there";
}

TEST_F(PresetDrops, TheCanvasEdgeBelongsToTheCanvas) {
    app.canvas.view.pan = {550, 70};
    const auto edge = target_at(fade_in, {0, 300});
    ASSERT_TRUE(edge) << "the left edge shows world (150, 70)";
    EXPECT_EQ(edge->node, HierarchyNode(text));
    EXPECT_FALSE(target_at(fade_in, {-1, 300}));
}

TEST_F(PresetDrops, TheInterpolationTakesOnlyTexts) {
    EXPECT_TRUE(target_at(interpolation, on_screen(150, 60)));
    EXPECT_FALSE(target_at(interpolation, on_screen(2, 2))) << "the rectangle is no text";
    release(interpolation, on_screen(2, 2));
    EXPECT_TRUE(clips().empty());
    EXPECT_FALSE(app.preset_drag) << "a release ends the drag whatever it finds";
    EXPECT_FALSE(app.preset_drag_point);
}

TEST_F(PresetDrops, ASelectedGroupAroundTheLayerTakesABuiltInPreset) {
    const GroupID outer = add_group(board, {text});
    const GroupID around = add_group(board, {outer});
    EXPECT_EQ(target_at(fade_in, on_screen(150, 60))->node, HierarchyNode(text)) << "nothing is selected";
    select(board, {around});
    const auto grouped = target_at(fade_in, on_screen(150, 60));
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->node, HierarchyNode(around));
    EXPECT_EQ(grouped->outline[0], on_screen(100, 50));
    EXPECT_EQ(grouped->outline[2], on_screen(300, 130));
    EXPECT_EQ(target_at(interpolation, on_screen(150, 60))->node, HierarchyNode(text)) << "only texts interpolate";
    select(board, {layers[0]});
    EXPECT_EQ(target_at(fade_in, on_screen(150, 60))->node, HierarchyNode(text));

    apply(EditProject{board, SetGroupLocked{outer, true}});
    EXPECT_FALSE(target_at(fade_in, on_screen(150, 60)));
    app.selection.clear();
    EXPECT_FALSE(target_at(interpolation, on_screen(150, 60))) << "a layer in a locked group takes no drop";
}

TEST_F(PresetDrops, AProjectGoneFromTheDocumentTakesNoDrop) {
    const ProjectMap shown = app.scene().projects;
    apply(RemoveProject{board});
    EXPECT_FALSE(preset_drop_target_at(app, shown, canvas, fade_in, on_screen(150, 60)));
    EXPECT_FALSE(preset_drop_target_at(app, shown, canvas, interpolation, on_screen(150, 60)));
}

TEST_F(PresetDrops, AHiddenLayerShowsNoOutline) {
    apply(EditProject{board, SetEntityVisible{text, false}});
    EXPECT_FALSE(target_at(fade_in, on_screen(150, 60)));
}

TEST_F(PresetDrops, ADroppedInterpolationLastsUpToASecondAndLengthensTheTimeline) {
    set_playhead(4.5);
    const Scene before = app.scene();
    release(interpolation, on_screen(150, 60));
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& clip = last_clip();
    EXPECT_EQ(clip.name, "Interpolate Text");
    EXPECT_EQ(clip.start_seconds, 4.5);
    EXPECT_EQ(clip.duration_seconds, 1);
    EXPECT_EQ(timeline_seconds(), 5.5);
    EXPECT_EQ(clip.tracks[0].keyframes[0].value, KeyframeValue{std::string("Hello")});
    EXPECT_EQ(clip.tracks[0].keyframes[1].value, KeyframeValue{std::string("Hello")});
    EXPECT_EQ(clip.tracks[1].keyframes[0].value, KeyframeValue{TextTransitionKind::Blur});
    EXPECT_EQ(undo_steps(), 1u);
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), before);

    set_timeline(0.5);
    set_playhead(0);
    release(interpolation, on_screen(150, 60));
    EXPECT_EQ(last_clip().duration_seconds, 0.5);
    EXPECT_EQ(timeline_seconds(), 0.5);
}

TEST_F(PresetDrops, ADroppedInterpolationStartsFromTheTextShownAtThePlayhead) {
    AnimationClip shown = text_interpolation_clip(app.environment.ids, app.program_names, text, 0, 1, "Before", "After",
                                                  TextTransitionKind::Fade);
    insert_clip(std::move(shown));
    set_playhead(2);
    release(interpolation, on_screen(150, 60));
    EXPECT_EQ(last_clip().tracks[0].keyframes[0].value, KeyframeValue{std::string("After")});
}

TEST_F(PresetDrops, ABuiltInPresetIsDroppedAtThePlayhead) {
    set_playhead(1);
    release(fade_in, on_screen(150, 60));
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().target, HierarchyNode(text));
    EXPECT_EQ(last_clip().start_seconds, 1);
}

} // namespace
} // namespace corvane::editor::test
