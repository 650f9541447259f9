#include "corvane_editor_canvas/canvas_frame.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;

class Frame : public testing::Test {
protected:
    Frame() {
        scene.projects.insert(project, new_project("P", {{0, 0}, {1920, 1080}}));
        input.canvas_rect = {0, 0, 1600, 800};
        input.visible_rect = input.canvas_rect;
        input.scene = &scene;
        input.frame_input = &frame_input;
        state.view = {{800, 400}, 1};
    }
    /// A 100-point square whose top left corner stands at (100, 100) of the project.
    EntityID add_box() {
        const EntityID id{{0, 1}};
        Entity box = new_shape_entity({RectangleGeometry{{100, 100}}});
        box.transform.position = {100, 100};
        scene.projects[project].entities.insert(id, box);
        scene.projects[project].hierarchy.push_back(id);
        return id;
    }
    CanvasFrameOutput run(std::vector<ui::InputEvent> events = {}) {
        frame_input.events = std::move(events);
        return canvas_frame(state, input);
    }
    Scene scene;
    ProjectID project{{1, 1}};
    CanvasState state;
    CanvasInput input;
    ui::UiFrameInput frame_input;
};

TEST_F(Frame, FitsARequestedProjectOnceAndDrawsTheChecker) {
    state.view.fit_requested = true;
    state.view.fit_project = project;
    const CanvasFrameOutput output = run();
    EXPECT_FLOAT_EQ(state.view.zoom, 672.0f / 1080);
    EXPECT_FALSE(state.view.fit_requested);
    ASSERT_EQ(output.background.primitives.size(), 1u);
    const auto& checker = std::get<ui::ShapePrimitive>(output.background.primitives[0]);
    const auto& pattern = std::get<ui::shape::NestedChecker>(checker.shape);
    EXPECT_FLOAT_EQ(pattern.cell_size, 144 * state.view.zoom);
    EXPECT_FLOAT_EQ(checker.fill.r, 23 / 255.0f);
    EXPECT_THAT(output.project_views, testing::SizeIs(1));
}

// A project that something landed in comes into view unless the view shows it well, and never under a drag.
TEST_F(Frame, AProjectComesIntoViewOnlyWhenItLiesOutOfIt) {
    const ProjectID beside{{1, 2}};
    scene.projects.insert(beside, new_project("Q", {{2000, 0}, {3920, 1080}}));
    const auto bring_in = [&](ProjectID id) {
        state.view.fit_requested = true;
        state.view.fit_project = id;
        state.view.fit_only_out_of_view = true;
    };
    const struct {
        const char* what;
        CanvasView view;
        bool moves;
    } cases[] = {
        {"wholly shown", {{960, 540}, 0.5f}, false},
        {"two thirds of it shown", {{2200, 540}, 0.5f}, false},
        {"zoomed into a corner of it", {{100, 100}, 4}, false},
        {"a third of it at the edge", {{2800, 540}, 0.5f}, true},
        {"off to the side", {{-3000, 540}, 1}, true},
    };
    for (const auto& test : cases) {
        state.view = test.view;
        bring_in(project);
        run();
        EXPECT_EQ(state.view.pan != test.view.pan || state.view.zoom != test.view.zoom, test.moves) << test.what;
        EXPECT_FALSE(state.view.fit_requested) << test.what;
    }

    state.view = {{960, 540}, 0.5f};
    state.gesture = ViewPan{};
    bring_in(beside);
    run();
    EXPECT_EQ(state.view.pan, (Position{960, 540})) << "a drag keeps the view it started with";
    EXPECT_TRUE(state.view.fit_requested);
    state.gesture.reset();
    run();
    EXPECT_EQ(state.view.pan, (Position{2960, 540})) << "and once it ends the project comes";
}

TEST_F(Frame, HoverAndHandleCursorsFollowThePointer) {
    const EntityID id = add_box();
    EXPECT_EQ(run({ui::input::PointerMoved{{150, 150}}}).hovered, (EntityHit{project, id}));
    input.primary = LayerItem{project, id};
    EXPECT_EQ(run({ui::input::PointerMoved{{200, 150}}}).cursor, CanvasCursor::ResizeHorizontal);
    EXPECT_EQ(run({ui::input::PointerMoved{{200, 200}}}).cursor, CanvasCursor::ResizeNwse);
    input.editing_blocked = [](const auto&) { return true; };
    EXPECT_EQ(run({ui::input::PointerMoved{{200, 200}}}).cursor, CanvasCursor::Default);
}

// In animate mode and during playback the layers cannot be edited on the canvas, yet a selected one is still
// outlined where it is shown; its handles wait for editing.
TEST_F(Frame, ASelectionIsOutlinedWhileEditingIsBlockedButOffersNoHandles) {
    const EntityID id = add_box();
    input.editing_allowed = false;
    input.editing_blocked = [](const auto&) { return true; };
    const std::size_t unselected = run().overlay.primitives.size();
    input.primary = LayerItem{project, id};
    const std::size_t blocked = run().overlay.primitives.size();
    EXPECT_EQ(blocked, unselected + 4) << "the four sides of its outline";
    input.editing_allowed = true;
    input.editing_blocked = [](const auto&) { return false; };
    EXPECT_GT(run().overlay.primitives.size(), blocked) << "and, editable, its handles";
}

} // namespace
} // namespace corvane::editor_canvas

namespace corvane::editor_canvas {
namespace {

TEST_F(Frame, AChainGripDragReordersTheCompositionAndItsFramesEaseIntoPlace) {
    scene.projects.clear();
    const ProjectID a{{1, 2}}, b{{1, 3}};
    scene.projects.insert(a, document::new_project("A", {{100, 100}, {300, 200}}));
    scene.projects.insert(b, document::new_project("B", {{400, 100}, {600, 200}}));
    scene.projects[a].next_project = b;
    namespace in = ui::input;
    frame_input.time = 1;
    run({in::PointerMoved{{270, 86}},
         in::PointerButton{ui::PointerButtonKind::Left, {270, 86}, ui::PressState::Pressed}});
    ASSERT_TRUE(state.gesture && std::holds_alternative<CompositionReorder>(*state.gesture));
    frame_input.time = 1.05;
    // The grip was pressed 170 points right of A's left side and 14 above its top: A's frame keeps that offset from
    // the pointer both ways.
    const CanvasFrameOutput moving = run({in::PointerMoved{{700, 136}}});
    EXPECT_TRUE(moving.animating) << "B is on its way to the first slot";
    const auto& reorder = std::get<CompositionReorder>(*state.gesture);
    EXPECT_EQ(reorder.preview, (std::vector{b, a}));
    EXPECT_EQ(reorder.display.at(0), std::pair(a, ScreenRect{530, 150, 730, 250}));
    const CanvasFrameOutput released =
        run({in::PointerButton{ui::PointerButtonKind::Left, {700, 136}, ui::PressState::Released}});
    EXPECT_EQ(released.changes.composition_order, (std::vector{b, a}));
    ASSERT_THAT(released.project_views, testing::SizeIs(2));
    EXPECT_EQ(released.project_views[0].project, b) << "the dragged project draws last";
    EXPECT_EQ(released.project_views[0].rect, (ScreenRect{100, 100, 300, 200})) << "settled in its new slot";
}

TEST_F(Frame, ThePlusBesideTheLastProjectTellsHowLongThePointerHasRestedOnItUntilPressed) {
    state.view.zoom = 0.5f; // the frame from (400, 200) to (1360, 740) on screen
    const ui::UiVec2 plus{1378, 470}, beside{1378, 520};
    const auto at = [&](double time, std::vector<ui::InputEvent> events) {
        frame_input.time = time;
        return run(std::move(events)).tooltip;
    };
    const auto first = at(1, {ui::input::PointerMoved{plus}});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "Add linked project");
    EXPECT_EQ(first->button, (ScreenRect{1363, 455, 1393, 485}));
    EXPECT_DOUBLE_EQ(first->rested_seconds, 0);
    EXPECT_DOUBLE_EQ(at(1.5, {})->rested_seconds, 0.5) << "resting counts on without any input";
    EXPECT_FALSE(at(1.6, {ui::input::PointerMoved{beside}})) << "off the button";
    EXPECT_DOUBLE_EQ(at(2, {ui::input::PointerMoved{plus}})->rested_seconds, 0) << "back on it counts anew";

    EXPECT_FALSE(at(2.1, {ui::input::PointerButton{ui::PointerButtonKind::Left, plus, ui::PressState::Pressed},
                          ui::input::PointerButton{ui::PointerButtonKind::Left, plus, ui::PressState::Released}}));
    EXPECT_FALSE(at(3, {})) << "a pressed button keeps its tip away while the pointer stays";
    at(3.1, {ui::input::PointerMoved{beside}});
    EXPECT_TRUE(at(3.2, {ui::input::PointerMoved{plus}}));

    scene.projects[project].next_project = ProjectID{{1, 9}};
    EXPECT_FALSE(at(4, {ui::input::PointerMoved{plus}})) << "a project linked onwards has no plus";
}

TEST_F(Frame, EveryButtonTheCanvasDrawsTellsWhatItDoes) {
    state.view.zoom = 0.5f; // P's frame from (400, 200) to (1360, 740) on screen, B's from (-100, 200) to (300, 740)
    const ProjectID b{{1, 2}};
    scene.projects.insert(b, new_project("B", {{-1000, 0}, {-200, 1080}}));
    Project& p = scene.projects[project];
    p.next_project = b;
    p.camera_3d.enabled = true;
    const EntityID solid{{0, 1}};
    p.entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
    p.entities_3d.insert(solid, Entity3d{});
    input.primary = project; // its gizmo's mode bar in the frame's top-left corner
    struct Case {
        ui::UiVec2 at;
        std::string_view text;
        ScreenRect button;
    };
    double time = 1;
    for (const auto& [at, text, button] : {
             Case{{410, 186}, "Play project", {402, 178, 418, 194}},
             Case{{1310, 186}, "Open in 3D view", {1302, 178, 1318, 194}},
             Case{{1330, 186}, "Drag to reorder", {1322, 178, 1338, 194}},
             Case{{1350, 186}, "Fit project in view", {1342, 178, 1358, 194}},
             Case{{318, 470}, "Add linked project", {303, 455, 333, 485}},
             Case{{423, 223}, "Move tool (W)", {412, 212, 434, 234}},
             Case{{448, 223}, "Rotate tool (E)", {437, 212, 459, 234}},
             Case{{473, 223}, "Scale tool (R)", {462, 212, 484, 234}},
         }) {
        SCOPED_TRACE(text);
        frame_input.time = time;
        run({ui::input::PointerMoved{at}});
        frame_input.time = time + 1;
        const auto tip = run().tooltip;
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text, text);
        EXPECT_EQ(tip->button, button);
        EXPECT_DOUBLE_EQ(tip->rested_seconds, 1) << "each button counts its own rest";
        time += 2;
    }

    frame_input.time = time;
    const ui::UiVec2 scale{473, 223};
    EXPECT_FALSE(run({ui::input::PointerButton{ui::PointerButtonKind::Left, scale, ui::PressState::Pressed},
                      ui::input::PointerButton{ui::PointerButtonKind::Left, scale, ui::PressState::Released}})
                     .tooltip);
    EXPECT_EQ(state.spatial.gizmo_mode, editor_core::SpatialGizmoMode::Scale) << "the bar's button still works";

    // A press on B's plus adds C, whose plus comes under the resting pointer: its tip stays away until the pointer
    // moves.
    const ui::UiVec2 plus{318, 470};
    const auto press_at = [&](double when, ui::UiVec2 at) {
        frame_input.time = when;
        run({ui::input::PointerMoved{at}});
        frame_input.time = when + 0.1;
        return run({ui::input::PointerButton{ui::PointerButtonKind::Left, at, ui::PressState::Pressed},
                    ui::input::PointerButton{ui::PointerButtonKind::Left, at, ui::PressState::Released}});
    };
    ASSERT_TRUE(press_at(time += 2, plus).changes.append_linked_project);
    const ProjectID c{{1, 3}};
    scene.projects.insert(c, new_project("C", {{-800, 200}, {-200, 880}}));
    scene.projects[b].next_project = c;
    frame_input.time = time + 1;
    EXPECT_FALSE(run().tooltip);
    frame_input.time = time + 1.1;
    run({ui::input::PointerMoved{{plus.x, plus.y + 1}}});
    frame_input.time = time + 2;
    const auto moved = run().tooltip;
    ASSERT_TRUE(moved) << "moved, the pointer rests on C's plus";
    EXPECT_EQ(moved->text, "Add linked project");
    input.active_tool = editor_core::Tool::Hand;
    run({ui::input::PointerMoved{{410, 186}}});
    frame_input.time = time + 1;
    EXPECT_FALSE(run().tooltip) << "the buttons answer the select tool only";
}

} // namespace
} // namespace corvane::editor_canvas
