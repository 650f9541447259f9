#include "corvane_editor_canvas/picking/handle_hit_test.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

/// Screen points equal world points: the canvas spans 0..1000 and the view is centred at 500, 500 at zoom 1.
class Handles : public testing::Test {
protected:
    Handles() {
        scene.projects.insert(project, new_project("P", {{0, 0}, {1000, 1000}}));
        state.view = {{500, 500}, 1};
    }
    Project& board() { return scene.projects[project]; }
    EntityID add(Entity entity, Position at, NodeParent parent = {}) {
        const EntityID id{{0, ++count}};
        entity.transform.position = at;
        board().entities.insert(id, std::move(entity));
        (parent ? board().groups.find(*parent)->children : board().hierarchy).push_back(id);
        return id;
    }
    SelectionItem item(HierarchyNode node) const { return LayerItem{project, node}; }
    std::optional<CanvasGesture> resize_at(EntityID id, Position pointer) {
        return start_item_resize_gesture(state, scene, item(id), canvas.centre(), pointer);
    }

    Scene scene;
    ProjectID project{{1, 1}};
    CanvasState state;
    ScreenRect canvas{0, 0, 1000, 1000};
    std::uint64_t count = 0;
};

TEST_F(Handles, RotationHandlesSitOutsideTheCorners) {
    const EntityID box = add(new_shape_entity({RectangleGeometry{{100, 100}}}), {100, 100});
    const float out = 16 / std::sqrt(2.0f); // along the diagonal from the centre
    const Position handle{200 + out, 200 + out};
    EXPECT_TRUE(start_rotate_gesture(state, scene, canvas, item(box), {}, {handle.x + 7, handle.y}));
    EXPECT_FALSE(start_rotate_gesture(state, scene, canvas, item(box), {}, {handle.x + 7.01f, handle.y}));
    const ScreenRect small{0, 0, 150, 150};
    EXPECT_FALSE(start_rotate_gesture(state, scene, small, item(box), {}, handle));
}

TEST_F(Handles, ResizeHandlesFollowTheContentBox) {
    const EntityID flat = add(new_shape_entity({LineGeometry{{0, 0}, {100, 0}}}), {100, 100});
    EXPECT_FALSE(resize_at(flat, {150, 100})) << "no top middle handle on a flat line";
    const auto right = resize_at(flat, {200, 100});
    ASSERT_TRUE(right);
    EXPECT_EQ(std::get<ShapeResize>(*right).handle, 3);
    EXPECT_EQ(std::get<ShapeResize>(*right).anchor, (Position{100, 100}));
    const EntityID dot = add(new_shape_entity({LineGeometry{{0, 0}, {0, 0}}}), {300, 300});
    EXPECT_FALSE(resize_at(dot, {300, 300}));

    const EntityID tiny = add(new_shape_entity({RectangleGeometry{{4, 4}}}), {500, 500});
    EXPECT_EQ(std::get<ShapeResize>(*resize_at(tiny, {501, 500})).handle, 0) << "ties keep the lower index";

    TextEntity text;
    text.sizing = TextSizing::AutoWidth;
    const EntityID label = add(new_text_entity(text), {600, 600});
    EXPECT_FALSE(resize_at(label, {600, 600}));
    EXPECT_TRUE(start_item_resize_gesture(state, scene, project, canvas.centre(), {1000, 1000}));
}

TEST_F(Handles, TransformSetsDropLockedChildrenOfSelectedGroupsAndOtherProjects) {
    const GroupID group{{0, 99}};
    board().groups.insert(group, Group{});
    board().hierarchy.push_back(group);
    const EntityID child = add(new_shape_entity({RectangleGeometry{{10, 10}}}), {0, 0}, group);
    Entity locked = new_shape_entity({RectangleGeometry{{10, 10}}});
    locked.locked = true;
    const EntityID fixed = add(locked, {50, 50});
    const std::vector<SelectionItem> others{item(child), item(fixed)};
    const auto set = build_selection_transform_set(scene, item(group), others);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->targets.size(), 1u);
    EXPECT_EQ(set->targets[0].node, HierarchyNode(group));
    EXPECT_FALSE(build_selection_transform_set(scene, item(fixed), {}));

    const ProjectID second{{1, 2}};
    scene.projects.insert(second, new_project("Q", {{0, 0}, {10, 10}}));
    const std::vector<SelectionItem> across{LayerItem{second, child}};
    EXPECT_FALSE(build_selection_transform_set(scene, item(group), across));
}

TEST_F(Handles, SeveralItemsResizeOnlyByTheirCorners) {
    const EntityID a = add(new_shape_entity({RectangleGeometry{{100, 100}}}), {100, 100});
    const EntityID b = add(new_shape_entity({RectangleGeometry{{100, 100}}}), {300, 100});
    const std::vector<SelectionItem> others{item(b)};
    const auto corner = start_selection_resize_gesture(state, scene, canvas, item(a), others, {400, 200});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->pivot, (Position{100, 100}));
    EXPECT_FALSE(start_selection_resize_gesture(state, scene, canvas, item(a), others, {250, 100}));
}

} // namespace
} // namespace corvane::editor_canvas
