#include "corvane_ui/widgets/bezier_editor.hpp"
#include "corvane_ui/widgets/color_picker.hpp"
#include "corvane_ui/widgets/range_bar.hpp"
#include "corvane_ui/widgets/timeline_ruler.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::Optional;

/// Presses `widget`, laid out alone at (0, 0) with the given size, at `x`, `y`, and returns its state.
WidgetState press(ViewNode widget, UiVec2 size, UiVec2 at, Frames& frames) {
    const UiLayout layout = lay_out(node(Column{}, {sized(named("widget", std::move(widget)), size.x, size.y)}));
    return state_of(frames.run(layout, {pressed_at(at.x, at.y)}), "widget");
}

TEST(TimelineRulers, NormaliseTheirPayload) {
    const RulerValues values = ruler_values({.value = 7,
                                             .min = 0,
                                             .max = 5,
                                             .step = 0,
                                             .major_step = 0,
                                             .minor_divisions = 25,
                                             .duration = 30,
                                             .duration_max = 20});
    EXPECT_EQ(values.value, 5);
    EXPECT_EQ(values.range.step, 0.05f);
    EXPECT_EQ(values.major_step, 5);
    EXPECT_EQ(values.minor_divisions, 20);
    EXPECT_THAT(values.duration, Optional(20.0f));
    EXPECT_EQ(ruler_values({.minor_divisions = 0}).minor_divisions, 1);
}

TEST(TimelineRulers, APressNearTheDurationHandleTakesIt) {
    const TimelineRuler ruler{.min = 0, .max = 10, .step = 0.1f, .duration = 4, .duration_max = 10};
    Frames near;
    EXPECT_EQ(press(node(ruler), {100, 42}, {49, 30}, near).item, 1);
    Frames far;
    const WidgetState playhead = press(node(ruler), {100, 42}, {51, 30}, far);
    EXPECT_EQ(playhead.item, 0);
    EXPECT_THAT(playhead.value, Optional(5.1f));
}

TEST(TimelineRulers, LabelTheirTicksInWholeSecondsOrAsFewDecimalsAsTheStepNeeds) {
    EXPECT_EQ(format_ruler_label(2, 1), "2s");
    EXPECT_EQ(format_ruler_label(0, 0.5f), "0s");
    EXPECT_EQ(format_ruler_label(0.5f, 0.5f), "0.5s");
    EXPECT_EQ(format_ruler_label(1, 0.5f), "1s");
    EXPECT_EQ(format_ruler_label(0.5f, 0.25f), "0.5s");
    EXPECT_EQ(format_ruler_label(0.75f, 0.25f), "0.75s");
    EXPECT_EQ(format_ruler_label(-0.0001f, 1), "0s");
}

TEST(RangeBars, KeepAtLeastOneStepBetweenTheirEnds) {
    const auto span = [](float start, float end) {
        return range_bar_values({.start = start, .end = end, .min = 0, .max = 10, .step = 1}).span;
    };
    EXPECT_EQ(span(4.2f, 4.3f), (ValueSpan{4, 5}));
    EXPECT_EQ(span(9.6f, 9.8f), (ValueSpan{9, 10}));
    EXPECT_EQ(span(8, 3), (ValueSpan{3, 8}));
}

TEST(RangeBars, MoveByWholeStepsAndMayOnlyExtendPastTheirEndWhenAllowed) {
    const RangeBarValues bar = range_bar_values({.start = 2, .end = 5, .min = 0, .max = 10, .step = 1});
    EXPECT_EQ(range_bar_move(bar, 2.4f), (ValueSpan{4, 7}));
    EXPECT_EQ(range_bar_move(bar, 7.4f), (ValueSpan{7, 10}));
    EXPECT_EQ(range_bar_set_start(bar, 6), (ValueSpan{4, 5}));
    EXPECT_EQ(range_bar_drag_end(bar, 12.3f), (ValueSpan{2, 10}));

    const RangeBarValues extending =
        range_bar_values({.start = 2, .end = 5, .min = 0, .max = 10, .step = 0.5f, .extend_end = true});
    EXPECT_EQ(range_bar_drag_end(extending, 12.3f), (ValueSpan{2, 12.5f}));
}

TEST(RangeBars, KeysMoveTheStartTheEndOrTheWhole) {
    ViewNode bar = node(AnimationRangeBar{.start = 2, .end = 5, .min = 0, .max = 10, .view_max = 10, .step = 1});
    const UiLayout layout = lay_out(node(Column{}, {sized(named("bar", bar), 100, 20)}));
    const auto after = [&](ModifierFlags modifiers, KeyKind key_kind = KeyKind::ArrowRight) {
        Frames frames;
        frames.state.focus = WidgetId::named("bar");
        return *state_of(frames.run(layout, {key(key_kind, modifiers)}), "bar").range;
    };
    EXPECT_EQ(after(shift), (ValueSpan{3, 5}));
    EXPECT_EQ(after({.alt = true}), (ValueSpan{2, 6}));
    EXPECT_EQ(after({}), (ValueSpan{3, 6}));

    std::get<AnimationRangeBar>(bar.kind).fixed = true;
    const UiLayout fixed = lay_out(node(Column{}, {sized(named("bar", bar), 100, 20)}));
    Frames frames;
    frames.state.focus = WidgetId::named("bar");
    EXPECT_FALSE(state_of(frames.run(fixed, {key(KeyKind::ArrowUp)}), "bar").committed);
}

TEST(KeyframeLanes, APressTakesAHandleWithinEightPixelsOrSelectsARange) {
    // The track runs from 7 to 107, so a handle at 0.5 sits at 57.
    const KeyframeLane lane{.handles = {{0.5f, false}}, .min = 0, .max = 1, .step = 0.01f};
    Frames near;
    EXPECT_EQ(press(node(lane), {114, 20}, {65, 10}, near).item, 0);
    Frames far;
    const WidgetState range = press(node(lane), {114, 20}, {65.5f, 10}, far);
    EXPECT_EQ(range.item, std::nullopt);
    EXPECT_EQ(range.range, (ValueSpan{0.59f, 0.59f}));
}

TEST(KeyframeLanes, AHandleKeepsItsValueOnThePressAndMovesByHowFarThePointerMoves) {
    const KeyframeLane lane{.handles = {{0.5f, false}}, .min = 0, .max = 1, .step = 0.01f};
    const UiLayout layout = lay_out(node(Column{}, {sized(named("widget", node(lane)), 114, 20)}));
    Frames frames;
    // Pressed 6 pixels right of the handle at 57.
    const WidgetState pressed = state_of(frames.run(layout, {pressed_at(63, 10)}), "widget");
    EXPECT_EQ(pressed.item, 0);
    EXPECT_THAT(pressed.value, Optional(0.5f));
    const WidgetState dragged = state_of(frames.run(layout, {moved(73, 10)}), "widget");
    EXPECT_THAT(dragged.value, Optional(testing::FloatNear(0.6f, 1e-6f)));
    EXPECT_TRUE(dragged.changed);
}

TEST(ColorPickers, LayTheirFieldsOutFromTheTop) {
    const ColorPickerFields without = color_picker_fields({.show_alpha = false}, {0, 0, 100, 100});
    EXPECT_EQ(without.square, (UiRect{2, 2, 98, 76}));
    EXPECT_EQ(without.hue, (UiRect{2, 84, 98, 98}));
    const ColorPickerFields with = color_picker_fields({.show_alpha = true}, {0, 0, 100, 100});
    EXPECT_EQ(with.square, (UiRect{2, 2, 98, 54}));
    EXPECT_EQ(with.hue, (UiRect{2, 62, 98, 76}));
    EXPECT_EQ(with.alpha, (UiRect{2, 84, 98, 98}));
}

TEST(ColorPickers, TheHueStripWrapsAndShiftTurnsTheHueByADegree) {
    const ColorPicker red{.color = {1, 0, 0, 1}, .show_alpha = false};
    Frames frames;
    EXPECT_THAT(press(node(red), {100, 100}, {98, 90}, frames).hue, Optional(0.0f));

    Frames keys;
    const UiLayout layout = lay_out(node(Column{}, {sized(named("widget", node(red)), 100, 100)}));
    keys.state.focus = WidgetId::named("widget");
    const WidgetState turned = state_of(keys.run(layout, {key(KeyKind::ArrowLeft, shift)}), "widget");
    EXPECT_THAT(turned.hue, Optional(testing::FloatNear(359.0f / 360, 1e-6)));
    EXPECT_TRUE(turned.committed);
}

TEST(GradientEditors, TakeAStopWithinNinePixelsOfItsHandle) {
    // The track runs from 7 over 100 pixels; the handle row is 19 to 44 pixels above the bottom.
    const GradientEditor editor{.stops = {{0.2f, {}, false}, {0.8f, {}, false}}};
    Frames near;
    EXPECT_EQ(press(node(editor), {114, 54}, {36, 20}, near).item, 0);
    Frames far;
    EXPECT_EQ(press(node(editor), {114, 54}, {37, 20}, far).item, std::nullopt);
}

TEST(GradientEditors, AClickInTheStripInsertsAndADragAwayRemoves) {
    GradientEditor editor{.stops = {{0, {}, false}, {0.5f, {}, false}, {1, {}, false}}};
    const UiLayout layout = lay_out(node(Column{}, {sized(named("widget", node(editor)), 114, 54)}));
    Frames frames;
    const WidgetState inserted = state_of(frames.run(layout, {pressed_at(32, 5), released_at(33, 6)}), "widget");
    EXPECT_TRUE(inserted.inserted);
    EXPECT_THAT(inserted.value, Optional(0.25f));

    const WidgetState removed = state_of(frames.run(layout, {pressed_at(57, 20), released_at(57, 65)}), "widget");
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(removed.item, 1);
}

TEST(BezierEditors, SnapTheirHandlesWithinTheirBounds) {
    const CubicBezierEditor editor{.x_step = 0.25f, .y_step = 0.01f};
    EXPECT_EQ(snap_bezier_point(editor, {0.6f, 5}), (UiVec2{0.5f, 4}));
    EXPECT_EQ(snap_bezier_point(editor, {1.7f, NAN}), (UiVec2{1, -4}));

    Frames frames;
    const WidgetState dragged =
        press(node(CubicBezierEditor{.handles = {{{0.25f, 0.1f}, {0.25f, 1}}}}), {112, 100}, {111, 1}, frames);
    EXPECT_EQ(dragged.point, (UiVec2{1, 4})) << "pressed beyond the plot's corner";
}

} // namespace
} // namespace corvane::ui
