#include "corvane/frame/preset_drag.hpp"
#include "corvane/frame/tooltip.hpp"
#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/view/view_node.hpp"

#include <gmock/gmock.h>

namespace corvane::shell {
namespace {

/// Every text is 30 wide and one line high.
class FixedMeasurer final : public ui::TextMeasurer {
public:
    float line_width(std::string_view, const ui::UiTextStyle&) const override { return 30; }
};

const ui::UiRect viewport{0, 0, 1000, 800};

std::vector<ui::ShapePrimitive> shapes(const ui::DrawList& list) {
    std::vector<ui::ShapePrimitive> found;
    for (const ui::DrawPrimitive& primitive : list.primitives)
        if (const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive)) found.push_back(*shape);
    return found;
}

std::vector<ui::TextPrimitive> texts(const ui::DrawList& list) {
    std::vector<ui::TextPrimitive> found;
    for (const ui::DrawPrimitive& primitive : list.primitives)
        if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) found.push_back(*text);
    return found;
}

class Tooltip : public ::testing::Test {
protected:
    /// A 40 x 30 button at `place`, with the pointer resting on it since time 0.
    TooltipStep draw_at(ui::UiVec2 place, std::optional<std::string> tooltip, std::optional<std::string> text,
                        double now) {
        const ui::WidgetId id = ui::WidgetId::named("undo");
        ui::ViewNode button = ui::new_button_node(id, "u", std::move(text));
        button.tooltip = std::move(tooltip);
        button.style.width = 40;
        button.style.height = 30;
        button.style.absolute = ui::AbsolutePlacement{ui::Edge::Start, ui::Edge::Start, place.x, place.y};
        ui::ViewNode root{.kind = ui::Overlay{}};
        root.children.push_back(std::move(button));
        layout = ui::layout_tree(root, viewport, measurer).value();
        interaction.hovered = id;
        interaction.hover_start = std::pair{id, 0.0};
        // What the UI painted before.
        list = {};
        list.push(ui::ShapePrimitive{.shape = ui::shape::Box{}, .rect = viewport, .clip = viewport});
        return draw_tooltip(list, layout, interaction, now, viewport, false, measurer);
    }

    FixedMeasurer measurer;
    ui::UiLayout layout;
    ui::UiInteractionState interaction;
    ui::DrawList list;
};

TEST_F(Tooltip, WaitsSevenTenthsOfASecondThenShowsUnderTheButton) {
    const TooltipStep waiting = draw_at({500, 100}, "Undo", std::nullopt, 0.69);
    ASSERT_TRUE(waiting.wait_seconds);
    EXPECT_NEAR(*waiting.wait_seconds, 0.01, 1e-9);
    EXPECT_EQ(list.primitives.size(), 1);

    EXPECT_FALSE(draw_at({500, 100}, "  Undo ", std::nullopt, 0.7).wait_seconds);
    ASSERT_THAT(shapes(list), testing::SizeIs(2));
    // 30 of text and 8 each side, centred under the button, 8 below it; 16 of line and 5 above and below.
    EXPECT_EQ(shapes(list)[1].rect, (ui::UiRect{497, 138, 543, 164}));
    EXPECT_THAT(list.layer_breaks, testing::ElementsAre(1)) << "on a layer of its own";
    ASSERT_THAT(texts(list), testing::SizeIs(1));
    EXPECT_EQ(texts(list)[0].text, "Undo");
    EXPECT_EQ(texts(list)[0].rect, (ui::UiRect{505, 143, 535, 159}));
}

TEST_F(Tooltip, StaysInsideTheWindow) {
    draw_at({500, 770}, "Undo", std::nullopt, 1);
    EXPECT_EQ(shapes(list).at(1).rect.y1, 762) << "above a button at the bottom edge, 8 over its top";
    draw_at({0, 100}, "Undo", std::nullopt, 1);
    EXPECT_EQ(shapes(list).at(1).rect.x0, 4);
}

TEST_F(Tooltip, BelongsOnlyToButtonsThatShowNoText) {
    EXPECT_FALSE(draw_at({500, 100}, "   ", std::nullopt, 0.2).wait_seconds);
    draw_at({500, 100}, "   ", std::nullopt, 2);
    EXPECT_EQ(list.primitives.size(), 1);
    EXPECT_FALSE(draw_at({500, 100}, "Undo", "Undo", 0.2).wait_seconds);
    draw_at({500, 100}, "Undo", "Undo", 2);
    EXPECT_EQ(list.primitives.size(), 1);
}

TEST_F(Tooltip, APressPutsItAwayUntilThePointerLeavesTheButton) {
    draw_at({500, 100}, "Add", std::nullopt, 0);
    interaction = {};
    const auto frame = [&](double time, std::vector<ui::InputEvent> events) {
        ui::interaction_pass(interaction, {std::move(events), time, {}}, layout, measurer);
        list = {};
        return draw_tooltip(list, layout, interaction, time, viewport, false, measurer);
    };
    frame(0, {ui::input::PointerMoved{{520, 115}}});
    // The click opens the button's menu; the tooltip would cover it.
    frame(0.3, {ui::input::PointerButton{.position = {520, 115}},
                ui::input::PointerButton{.position = {520, 115}, .state = ui::PressState::Released}});
    EXPECT_FALSE(frame(2, {}).wait_seconds);
    EXPECT_TRUE(list.primitives.empty());

    frame(2.1, {ui::input::PointerMoved{{700, 300}}});
    EXPECT_THAT(frame(2.2, {ui::input::PointerMoved{{510, 110}}}).wait_seconds, testing::Optional(0.7));
    frame(3, {});
    EXPECT_THAT(texts(list), testing::SizeIs(1)) << "back on the button after leaving it";

    // Entering and pressing within one frame counts as a press too.
    frame(3.1, {ui::input::PointerMoved{{700, 300}}});
    frame(3.2, {ui::input::PointerMoved{{510, 110}}, ui::input::PointerButton{.position = {510, 110}}});
    frame(4, {});
    EXPECT_TRUE(list.primitives.empty());
}

/// A preset dragged in edit mode: no layer can take it, so only the marker and the label show.
ui::DrawList drag_feedback_at(document::Position pointer) {
    editor::EditorApplication editor;
    editor.preset_drag = editor_core::AnimationPreset::Pop;
    editor.preset_drag_point = pointer;
    ui::DrawList feedback;
    editor::FrameCommands commands;
    const FixedMeasurer measurer;
    track_preset_drag(editor, {.viewport = viewport}, measurer, feedback, commands);
    EXPECT_TRUE(commands.empty());
    return feedback;
}

TEST(PresetDragFeedback, PlacesTheLabelBesideThePointerInsideTheWindow) {
    const ui::DrawList near_origin = drag_feedback_at({10, 10});
    const auto near_shapes = shapes(near_origin);
    ASSERT_THAT(near_shapes, testing::SizeIs(3));
    EXPECT_EQ(near_shapes[0].rect, (ui::UiRect{4, 4, 16, 16})) << "the marker";
    EXPECT_EQ(near_shapes[1].rect, (ui::UiRect{26, 26, 134, 60})) << "108 x 34 at its least";
    EXPECT_EQ(near_shapes[1].border->color, (ui::Rgba{0.82f, 0.3f, 0.34f, 1})) << "nothing takes it";
    EXPECT_EQ(texts(near_origin).at(0).text, "Pop");

    const auto far_corner = shapes(drag_feedback_at({990, 790}));
    EXPECT_EQ(far_corner.at(1).rect.x0, 866);
    EXPECT_EQ(far_corner.at(1).rect.y0, 740);
}

TEST(PresetDragFeedback, ADropInEditModeOnlyEndsTheDrag) {
    editor::EditorApplication editor;
    editor.preset_drag = editor::TextInterpolationDrag{};
    const std::vector<ui::InputEvent> events{
        ui::input::PointerButton{ui::PointerButtonKind::Left, {50, 50}, ui::PressState::Pressed},
        ui::input::PointerButton{ui::PointerButtonKind::Left, {60, 70}, ui::PressState::Released}};
    ui::DrawList feedback;
    editor::FrameCommands commands;
    EXPECT_TRUE(track_preset_drag(editor, {.events = events, .canvas = viewport, .viewport = viewport}, FixedMeasurer{},
                                  feedback, commands));
    EXPECT_FALSE(editor.preset_drag);
    EXPECT_FALSE(editor.preset_drag_point);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(feedback.primitives.empty());
}

} // namespace
} // namespace corvane::shell
