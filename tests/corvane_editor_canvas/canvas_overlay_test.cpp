#include "corvane_base/utf8.hpp"
#include "corvane_editor_canvas/overlay/canvas_overlay.hpp"
#include "corvane_editor_canvas/overlay/overlay_primitives.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

/// One screen point per world unit, the world origin at the top-left of a 1000 x 1000 canvas.
class Overlay : public testing::Test {
protected:
    Overlay() {
        input.canvas_rect = {0, 0, 1000, 1000};
        input.visible_rect = input.canvas_rect;
        input.scene = &scene;
        state.view = {{500, 500}, 1};
    }
    ProjectID add_project(Frame frame) {
        const ProjectID id{{1, ++count}};
        scene.projects.insert(id, new_project("P" + std::to_string(count), frame));
        return id;
    }
    EntityID add_entity(ProjectID project, Entity entity, Position at) {
        const EntityID id{{2, ++count}};
        entity.transform.position = at;
        scene.projects[project].entities.insert(id, std::move(entity));
        scene.projects[project].hierarchy.push_back(id);
        return id;
    }
    CanvasFrameOutput draw() {
        CanvasFrameOutput output;
        draw_canvas_overlay(state, input, scene, inputs, output);
        return output;
    }
    void select(SelectionItem primary, std::vector<SelectionItem> others = {}) {
        inputs.primary = std::move(primary);
        inputs.selection = std::move(others);
        inputs.primary_editable = true;
    }

    Scene scene;
    CanvasState state;
    CanvasInput input;
    CanvasOverlayInputs inputs;
    std::uint64_t count = 0;
};

std::vector<std::string> texts(const ui::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& primitive : list.primitives)
        if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) out.push_back(text->text);
    return out;
}

template <class Shape>
int count_shapes(const ui::DrawList& list) {
    return static_cast<int>(std::ranges::count_if(list.primitives, [](const ui::DrawPrimitive& primitive) {
        const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
        return shape && std::holds_alternative<Shape>(shape->shape);
    }));
}

const ui::ShapePrimitive& shape_at(const ui::DrawList& list, std::size_t index) {
    return std::get<ui::ShapePrimitive>(list.primitives.at(index));
}

TEST(OverlayPrimitives, OutlinesBoxesAndArrowsHaveTheirShapes) {
    const ui::UiRect clip{0, 0, 1000, 1000};
    ui::DrawList list;
    push_closed_outline(list, std::vector<Position>{{5, 6}}, clip);
    ASSERT_EQ(list.primitives.size(), 1u);
    const auto& dot = std::get<ui::shape::LineSegment>(shape_at(list, 0).shape);
    EXPECT_EQ(dot.from, dot.to);
    push_closed_outline(list, std::vector<Position>{}, clip);
    EXPECT_EQ(list.primitives.size(), 1u);

    list = {};
    push_selection_box(list, {10, 20, 110, 220}, clip, true);
    ASSERT_EQ(list.primitives.size(), 9u);
    EXPECT_TRUE(shape_at(list, 0).border.has_value());
    EXPECT_EQ(shape_at(list, 0).fill, ui::transparent);
    EXPECT_EQ(shape_at(list, 4).rect, (ui::UiRect{106, 116, 114, 124})) << "the right edge's middle, fourth handle";

    list = {};
    push_link_arrow(list, {0, 0, 100, 50}, {200, 0, 300, 50}, clip);
    ASSERT_EQ(list.primitives.size(), 3u);
    const auto& shaft = std::get<ui::shape::LineSegment>(shape_at(list, 0).shape);
    EXPECT_FLOAT_EQ(shaft.to.x - shaft.from.x, 84);
}

TEST(OverlayPrimitives, ALinkArrowShrinksWithTheGapBetweenProjectsSideBySideAndGoesBeforeItCrowdsThem) {
    const ui::UiRect clip{0, 0, 1000, 1000};
    const ScreenRect from{0, 0, 100, 50};
    struct Case {
        float gap;
        std::size_t strokes;
        float head_length; ///< Along the shaft, from the tip back.
    };
    for (const auto& [gap, strokes, head_length] :
         {Case{100, 3, 7}, Case{30, 3, 7}, Case{24, 3, 5.6f}, Case{18, 3, 4.2f}, Case{17, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(gap);
        ui::DrawList list;
        push_link_arrow(list, from, {100 + gap, 0, 200 + gap, 50}, clip);
        ASSERT_EQ(list.primitives.size(), strokes);
        if (!strokes) continue;
        const auto& shaft = std::get<ui::shape::LineSegment>(shape_at(list, 0).shape);
        const auto& head = std::get<ui::shape::LineSegment>(shape_at(list, 1).shape);
        EXPECT_GT(shaft.to.x, shaft.from.x) << "the shaft points forward";
        EXPECT_GE(shaft.from.x, from.max_x);
        EXPECT_LE(shaft.to.x, 100 + gap) << "the tip stays off the next frame";
        EXPECT_NEAR(head.to.x - head.from.x, head_length, 1e-4);
    }
    // A project that lies elsewhere keeps its arrow whole, whatever the gap.
    ui::DrawList list;
    push_link_arrow(list, from, {-300, 200, -200, 250}, clip);
    EXPECT_EQ(list.primitives.size(), 3u);
}

TEST_F(Overlay, AnEmptySceneDrawsNothingAndTheEmphasisedListHoldsEachItemOnce) {
    const CanvasFrameOutput output = draw();
    EXPECT_THAT(output.project_views, testing::IsEmpty());
    EXPECT_THAT(output.overlay.primitives, testing::IsEmpty());

    const ProjectID a{{1, 1}}, b{{1, 2}};
    EXPECT_THAT(emphasised_items(a, {b, SelectionItem{}, a, b}), testing::ElementsAre(a, b));
}

TEST_F(Overlay, LinkedProjectsShareAnArrowAChainFrameAndGripsAndOnlyTheLastHasThePlusButton) {
    const ProjectID a = add_project({{100, 100}, {300, 200}});
    const ProjectID b = add_project({{400, 100}, {600, 200}});
    scene.projects[a].next_project = b;
    const CanvasFrameOutput output = draw();
    ASSERT_EQ(output.project_views.size(), 2u);
    EXPECT_EQ(output.project_views[1].rect, (ScreenRect{400, 100, 600, 200}));
    EXPECT_EQ(output.project_views[1].view_key, b.uuid);
    EXPECT_THAT(texts(output.overlay), testing::ElementsAre("P1", "P2", "Composition"));
    // Two frames with play, fit and grip buttons, one "+" button; the chain's dotted outline is made of ellipses.
    const int boxes = count_shapes<ui::shape::RoundedBox>(output.overlay);
    EXPECT_EQ(boxes, 2 * 3 + 1 + 1) << "buttons, the plus button and the chain's label icon";
    EXPECT_GT(count_shapes<ui::shape::Ellipse>(output.overlay), 2 * 6 + 8);

    // A project off screen gets no view and no label.
    scene.projects[b].frame = {{2000, 100}, {2200, 200}};
    EXPECT_THAT(draw().project_views, testing::SizeIs(1));
}

TEST_F(Overlay, AChainFarLargerThanTheViewDrawsTheDotsInSightOnly) {
    // Frames that a file may hold: finite, but far wider than any window.
    for (const float far : {4e6f, 1e28f}) {
        SCOPED_TRACE(far);
        scene = {};
        const ProjectID a = add_project({{100, 100}, {300, 200}});
        const ProjectID b = add_project({{400, 100}, {far, 200}});
        scene.projects[a].next_project = b;
        const int dots = count_shapes<ui::shape::Ellipse>(draw().overlay);
        // The outline's top and bottom edges cross the 1000-point view, a dot every 7 points or more.
        EXPECT_GT(dots, 0);
        EXPECT_LT(dots, 2 * 1000 / 7 + 20);
    }
}

TEST_F(Overlay, ANarrowProjectKeepsItsButtonsWithAnEmptyLabel) {
    const ProjectID a = add_project({{100, 100}, {140, 200}});
    const ProjectID b = add_project({{300, 100}, {400, 200}});
    scene.projects[a].next_project = b;
    const EntityID solid = add_entity(a, new_shape_entity({RectangleGeometry{{10, 10}}}), {0, 0});
    scene.projects[a].entities_3d.insert(solid, Entity3d{});
    const CanvasFrameOutput output = draw();
    const auto& label = std::get<ui::TextPrimitive>(output.overlay.primitives.at(3));
    EXPECT_EQ(label.text, "") << "no room even for an ellipsis";
    EXPECT_FLOAT_EQ(label.rect.x1 - label.rect.x0, 0);
}

/// Every character as wide as ten points.
class TenPointCharacters final : public ui::TextMeasurer {
public:
    float line_width(std::string_view line, const ui::UiTextStyle&) const override {
        return 10.0f * static_cast<float>(utf8::character_count(line));
    }
};

TEST_F(Overlay, ANameTooLongForItsLabelIsCutWithAnEllipsis) {
    const TenPointCharacters measurer;
    input.label_measurer = &measurer;
    // The label is the frame's width less 48 points for the play and fit buttons and the gaps beside them.
    const struct {
        float width;
        std::string shown;
    } cases[]{{148, "backdrop"},   {128, "backdrop"}, {127, "backdr\u2026"},
              {107, "back\u2026"}, {58, "\u2026"},    {57, ""}};
    for (const auto& [width, shown] : cases) {
        scene = {};
        const ProjectID id = add_project({{100, 100}, {100 + width, 200}});
        scene.projects[id].name = "backdrop";
        const CanvasFrameOutput output = draw();
        const auto& label = std::get<ui::TextPrimitive>(output.overlay.primitives.at(0));
        EXPECT_EQ(label.text, shown) << width;
        EXPECT_LE(measurer.line_width(label.text, label.style), label.rect.x1 - label.rect.x0 + 0.5f) << width;
    }
}

TEST_F(Overlay, MarksScaleTheirTextWithinLimitsButNotTheirBoxes) {
    const MarkID mark{{3, 1}};
    scene.marks.insert(mark, Mark{"Intro", {0, 0}, 12});
    state.view.zoom = 10;
    select(mark);
    const CanvasFrameOutput output = draw();
    const auto& text = std::get<ui::TextPrimitive>(output.overlay.primitives.at(0));
    EXPECT_FLOAT_EQ(text.style.size, 96);
    EXPECT_FLOAT_EQ(text.style.line_height, 120);
    EXPECT_NEAR(text.rect.y1 - text.rect.y0, 12 * 1.4f, 1e-3);
    EXPECT_NEAR(shape_at(output.overlay, 1).rect.height(), 12 * 1.3f, 1e-3);
    EXPECT_EQ(output.overlay.primitives.size(), 1u + 9u) << "one item emphasised: handles";
}

TEST_F(Overlay, HandlesShowOnlyWhereTheyCanBeUsed) {
    const ProjectID p = add_project({{0, 0}, {1000, 1000}});
    const EntityID box = add_entity(p, new_shape_entity({RectangleGeometry{{100, 100}}}), {100, 100});
    const std::size_t frame_primitives = draw().overlay.primitives.size();
    select(LayerItem{p, box});
    EXPECT_EQ(draw().overlay.primitives.size(), frame_primitives + 4 + 8) << "outline and eight resize circles";
    inputs.primary_editable = false;
    EXPECT_EQ(draw().overlay.primitives.size(), frame_primitives + 4);

    Entity text = new_text_entity({});
    text.text()->sizing = TextSizing::AutoWidth;
    text.text()->display_size = {50, 20};
    const EntityID label = add_entity(p, text, {300, 300});
    select(LayerItem{p, label});
    EXPECT_EQ(draw().overlay.primitives.size(), frame_primitives + 4) << "an auto-width text has no box to resize";
}

TEST_F(Overlay, TheMultiSelectionBoxLeavesOutLockedItemsAndDrawsOnlyWithinOneProject) {
    const ProjectID p = add_project({{0, 0}, {1000, 1000}});
    const EntityID a = add_entity(p, new_shape_entity({RectangleGeometry{{100, 100}}}), {100, 100});
    const EntityID b = add_entity(p, new_shape_entity({RectangleGeometry{{100, 100}}}), {300, 300});
    Entity locked_box = new_shape_entity({RectangleGeometry{{100, 100}}});
    locked_box.locked = true;
    const EntityID c = add_entity(p, locked_box, {600, 600});
    const std::size_t base = draw().overlay.primitives.size();
    select(LayerItem{p, a}, {LayerItem{p, b}, LayerItem{p, c}});
    const CanvasFrameOutput output = draw();
    ASSERT_EQ(output.overlay.primitives.size(), base + 3 * 4 + 1 + 4);
    EXPECT_EQ(shape_at(output.overlay, base + 12).rect, (ui::UiRect{100, 100, 400, 400}));

    const ProjectID q = add_project({{2000, 0}, {2100, 100}});
    const EntityID far = add_entity(q, new_shape_entity({RectangleGeometry{{10, 10}}}), {0, 0});
    select(LayerItem{p, a}, {LayerItem{q, far}});
    EXPECT_EQ(draw().overlay.primitives.size(), base + 2 * 4) << "two outlines, no box";
}

TEST_F(Overlay, PathNodesPenPathsAndSpacingGuidesAreDrawn) {
    const ProjectID p = add_project({{0, 0}, {1000, 1000}});
    PathGeometry path{{PathSubpath{{PathNode{{0, 0}, std::nullopt, Position{20, 0}}, PathNode{{100, 0}}}, false}}};
    const EntityID curve = add_entity(p, new_shape_entity({path}), {100, 100});
    const std::size_t base = draw().overlay.primitives.size();
    select(LayerItem{p, curve});
    inputs.tool = editor_core::Tool::Pen;
    // Outline, then two node squares and one control line with its circle.
    EXPECT_EQ(draw().overlay.primitives.size(), base + 4 + 2 + 2);

    state.pen_path = PenPath{{PathNode{{10, 10}}}, p, {0, 0}};
    select(SelectionItem{});
    const CanvasFrameOutput one_node = draw();
    ASSERT_EQ(one_node.overlay.primitives.size(), base + 1);
    EXPECT_EQ(shape_at(one_node.overlay, base).fill, accent);
    state.pen_path->nodes.push_back(PathNode{{50, 10}});
    EXPECT_EQ(draw().overlay.primitives.size(), base + 1 + 2) << "one straight segment";

    state.pen_path.reset();
    state.view.zoom = 3;
    state.snap_guides = ProjectSnapGuides{{SnapGuide{0, 0, 0, 100, true}}, p};
    const CanvasFrameOutput guides = draw();
    EXPECT_THAT(texts(guides.overlay), testing::Contains("5 px"));
}

} // namespace
} // namespace corvane::editor_canvas
