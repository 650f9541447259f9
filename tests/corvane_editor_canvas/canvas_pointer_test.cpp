#include "corvane_editor_canvas/input/canvas_pointer.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;
using editor_core::Tool;
namespace in = ui::input;

/// A canvas of 1000 x 1000 points showing one project at zoom 1, screen points equal to world points. Frames run
/// the input pass over the events given and apply the selection requests as the editor frame would.
class Pointer : public testing::Test {
protected:
    Pointer() {
        scene.projects.insert(project, new_project("P", {{0, 0}, {1000, 1000}}));
        state.view = {{500, 500}, 1};
        input.canvas_rect = {0, 0, 1000, 1000};
        input.visible_rect = input.canvas_rect;
        input.scene = &scene;
        input.frame_input = &frame_input;
        input.ids = &ids;
    }
    Project& board() { return scene.projects[project]; }
    EntityID add(Entity entity, Position at, NodeParent parent = {}) {
        const EntityID id{{0, ++count}};
        entity.transform.position = at;
        board().entities.insert(id, std::move(entity));
        (parent ? board().groups.find(*parent)->children : board().hierarchy).push_back(id);
        return id;
    }
    EntityID box(Position at, float size = 100, NodeParent parent = {}) {
        return add(new_shape_entity({RectangleGeometry{{size, size}}}), at, parent);
    }
    CanvasChanges frame(std::vector<ui::InputEvent> events) {
        frame_input.events = std::move(events);
        CanvasChanges changes;
        canvas_pointer(state, input, changes);
        if (const auto* replace = std::get_if<ReplaceSelection>(&changes.selection_request))
            selection = {replace->item};
        if (const auto* toggle = std::get_if<ToggleSelection>(&changes.selection_request))
            editor_core::toggle_selection_item(selection, toggle->item);
        std::erase_if(selection,
                      [](const SelectionItem& item) { return std::holds_alternative<std::monostate>(item); });
        input.primary = selection.empty() ? SelectionItem{} : selection.back();
        input.selection.assign(selection.begin(), selection.end() - (selection.empty() ? 0 : 1));
        frame_input.time += 1;
        return changes;
    }
    static ui::InputEvent down(float x, float y, ui::PointerButtonKind button = ui::PointerButtonKind::Left) {
        return in::PointerButton{button, {x, y}, ui::PressState::Pressed};
    }
    static ui::InputEvent up(float x, float y, ui::PointerButtonKind button = ui::PointerButtonKind::Left) {
        return in::PointerButton{button, {x, y}, ui::PressState::Released};
    }
    static ui::InputEvent to(float x, float y) { return in::PointerMoved{{x, y}}; }
    static ui::InputEvent key(ui::KeyKind kind, std::string text = {}) { return in::Key{{kind, std::move(text)}}; }

    Scene scene;
    ProjectID project{{1, 1}};
    CanvasState state;
    CanvasInput input;
    ui::UiFrameInput frame_input;
    IdSource ids{7};
    editor_core::Selection selection;
    std::uint64_t count = 0;
};

TEST_F(Pointer, AWheelLineZoomsAboutThePointer) {
    frame({to(700, 300)});
    const Position before = state.view.to_world({700, 300}, input.canvas_centre());
    frame({in::ScrollLines{{0, 40}}});
    EXPECT_FLOAT_EQ(state.view.zoom, std::exp(0.08f));
    const Position after = state.view.to_world({700, 300}, input.canvas_centre());
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);

    frame({in::Scroll{{10, 0}}});
    EXPECT_NEAR(state.view.pan.x, after.x - (700 - 500) / state.view.zoom - 10 / state.view.zoom, 1e-3);
    const CanvasView view = state.view;
    frame({in::Zoom{{700, 300}, -2}, in::Zoom{{700, 300}, NAN}});
    EXPECT_EQ(state.view, view);
}

TEST_F(Pointer, DraggingAnEntitySnapsAndCommitsOnRelease) {
    box({300, 400});
    const EntityID moving = box({0, 400});
    frame({to(50, 450), down(50, 450)});
    EXPECT_EQ(input.primary, SelectionItem(LayerItem{project, moving}));
    const CanvasChanges drag = frame({to(243, 450)});
    ASSERT_EQ(drag.entity_transforms.size(), 1u);
    EXPECT_EQ(drag.entity_transforms[0].transform.position, (Position{195, 400}));
    EXPECT_FALSE(drag.commit);
    frame_input.modifiers.control = true;
    EXPECT_EQ(frame({to(243, 450)}).entity_transforms[0].transform.position, (Position{193, 400}));
    const CanvasChanges released = frame({up(243, 450)});
    EXPECT_TRUE(released.commit);
    EXPECT_FALSE(state.gesture);
}

TEST_F(Pointer, ReleasesMatchTheirButtonAndEscapeCommitsADrag) {
    frame({down(10, 10, ui::PointerButtonKind::Middle)});
    frame({up(10, 10)});
    EXPECT_TRUE(state.gesture) << "a left release does not end a middle-button pan";
    EXPECT_FALSE(frame({up(10, 10, ui::PointerButtonKind::Middle)}).commit);

    box({100, 100});
    frame({down(150, 150), to(160, 150)});
    EXPECT_TRUE(std::holds_alternative<EntityMove>(*state.gesture));
    EXPECT_TRUE(frame({key(ui::KeyKind::Escape)}).commit);
    EXPECT_FALSE(state.gesture);
    EXPECT_TRUE(frame({down(150, 150), up(150, 150)}).commit) << "press and release in one frame";
}

TEST_F(Pointer, ClicksDrillIntoGroupsOneDoubleClickAtATime) {
    const GroupID outer{{0, 90}}, inner{{0, 91}};
    board().groups.insert(outer, Group{});
    board().groups.insert(inner, Group{});
    board().hierarchy.push_back(outer);
    board().groups.find(outer)->children.push_back(inner);
    const EntityID leaf = box({100, 100}, 100, inner);
    frame({down(150, 150), up(150, 150)});
    EXPECT_EQ(input.primary, SelectionItem(LayerItem{project, outer}));
    frame_input.time -= 0.8; // the next press comes 0.2 s later
    frame({down(151, 150), up(151, 150)});
    EXPECT_EQ(input.primary, SelectionItem(LayerItem{project, inner}));
    frame({down(151, 150), up(151, 150)});
    frame_input.time -= 0.8;
    frame({down(151, 150), up(151, 150)});
    EXPECT_EQ(input.primary, SelectionItem(LayerItem{project, leaf}));

    frame({down(900, 900), up(900, 900)});
    EXPECT_EQ(input.primary, SelectionItem(project)) << "an empty spot of the frame selects the project";
    EXPECT_FALSE(state.entered_groups);
}

TEST_F(Pointer, ShiftTogglesAndSeveralSelectedItemsMoveTogether) {
    box({100, 100});
    box({300, 100});
    frame({down(150, 150), up(150, 150)});
    frame_input.modifiers.shift = true;
    frame({down(350, 150), up(350, 150)});
    EXPECT_THAT(selection, testing::SizeIs(2));
    EXPECT_FALSE(state.gesture);
    frame_input.modifiers.shift = false;
    frame({down(150, 150)});
    EXPECT_TRUE(std::holds_alternative<SelectionMove>(*state.gesture));
    const CanvasChanges moved = frame({to(160, 150)});
    ASSERT_EQ(moved.entity_transform_batches.size(), 1u);
    EXPECT_THAT(moved.entity_transform_batches[0].transforms, testing::SizeIs(2));
    frame({up(160, 150)});
    frame({down(2000, 2000)});
    EXPECT_THAT(selection, testing::SizeIs(2)) << "outside the canvas nothing happens";
}

TEST_F(Pointer, ThreePenClicksAndOneOnTheFirstCloseAPath) {
    input.active_tool = Tool::Pen;
    frame({down(100, 100), up(100, 100)});
    frame({down(200, 100), up(200, 100)});
    frame({down(200, 200), up(200, 200)});
    const CanvasChanges closed = frame({down(103, 101), up(103, 101)});
    ASSERT_EQ(closed.created_entities.size(), 1u);
    const auto& shape = *closed.created_entities[0].entity.shape();
    const auto& path = std::get<PathGeometry>(shape.geometry);
    ASSERT_EQ(path.subpaths.size(), 1u);
    EXPECT_TRUE(path.subpaths[0].closed);
    EXPECT_THAT(path.subpaths[0].nodes, testing::SizeIs(3));
    EXPECT_EQ(closed.created_entities[0].entity.name, "Path");
    EXPECT_EQ(input.primary, SelectionItem(LayerItem{project, closed.created_entities[0].id}));
    EXPECT_FALSE(state.pen_path);
}

TEST_F(Pointer, PenDoubleClickFinishesAnOpenPathAndEnterDropsASingleNode) {
    input.active_tool = Tool::Pen;
    frame({down(100, 100), up(100, 100)});
    EXPECT_TRUE(frame({key(ui::KeyKind::Enter)}).created_entities.empty());
    frame({down(100, 100), up(100, 100)});
    frame({down(200, 100), up(200, 100)});
    frame({down(300, 100), up(300, 100)});
    frame_input.time -= 0.8;
    const CanvasChanges open = frame({down(302, 101), up(302, 101)});
    ASSERT_EQ(open.created_entities.size(), 1u);
    const auto& path = std::get<PathGeometry>(open.created_entities[0].entity.shape()->geometry);
    EXPECT_FALSE(path.subpaths[0].closed);
    EXPECT_THAT(path.subpaths[0].nodes, testing::SizeIs(3));
}

TEST_F(Pointer, DeletingANodeOfATwoNodePathDeletesTheEntity) {
    const EntityID line =
        add(new_shape_entity({PathGeometry{{PathSubpath{{PathNode{{0, 0}}, PathNode{{50, 0}}}}}}}), {100, 100});
    input.primary = LayerItem{project, line};
    state.selected_path_node = SelectedPathNode{project, line, 0, 1, PathNodePart::Anchor};
    const CanvasChanges deleted = frame({key(ui::KeyKind::Backspace)});
    ASSERT_EQ(deleted.deleted_entities.size(), 1u);
    EXPECT_EQ(input.primary, SelectionItem(project));
}

TEST_F(Pointer, GizmoKeysOnlyWithTheSelectTool) {
    input.active_tool = Tool::Pen;
    frame({key(ui::KeyKind::Character, "e")});
    EXPECT_EQ(state.spatial.gizmo_mode, editor_core::SpatialGizmoMode::Translate);
    input.active_tool = Tool::Cursor;
    frame({key(ui::KeyKind::Character, "E")});
    EXPECT_EQ(state.spatial.gizmo_mode, editor_core::SpatialGizmoMode::Rotate);
}

} // namespace
} // namespace corvane::editor_canvas
