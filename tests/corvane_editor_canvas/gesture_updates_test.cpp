#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/gestures/gesture_updates.hpp"
#include "corvane_editor_canvas/input/canvas_pointer.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float degree = std::numbers::pi_v<float> / 180;

/// One 1000 x 1000 project whose frame starts at the world origin, shown at zoom 1 so that screen points are world
/// points.
class Drag : public testing::Test {
protected:
    Drag() {
        scene.projects.insert(project, new_project("P", {{0, 0}, {1000, 1000}}));
        state.view = {{500, 500}, 1};
        input.canvas_rect = {0, 0, 1000, 1000};
        input.scene = &scene;
        input.frame_input = &frame;
    }
    Project& board() { return scene.projects[project]; }
    EntityID add(Entity entity, NodeParent parent = {}) {
        const EntityID id{{0, ++count}};
        board().entities.insert(id, std::move(entity));
        (parent ? board().groups.find(*parent)->children : board().hierarchy).push_back(id);
        return id;
    }
    EntityID box(float x, float y, float width, float height, NodeParent parent = {}) {
        Entity entity = new_shape_entity({RectangleGeometry{{width, height}}});
        entity.transform.position = {x, y};
        return add(entity, parent);
    }
    CanvasChanges move_to(Position pointer) {
        CanvasChanges changes;
        transform_handles(state, input, changes, pointer);
        return changes;
    }
    Position moved_position(const CanvasChanges& changes) {
        EXPECT_EQ(changes.entity_transforms.size(), 1u);
        return changes.entity_transforms.empty() ? Position{} : changes.entity_transforms.back().transform.position;
    }

    Scene scene;
    ProjectID project{{1, 1}};
    CanvasState state;
    CanvasInput input;
    ui::UiFrameInput frame;
    std::uint64_t count = 0;
};

TEST_F(Drag, EntityMoveSnapsBesideANeighbourUnlessControlIsHeld) {
    box(300, 400, 100, 100);
    const EntityID moving = box(0, 400, 100, 100);
    state.gesture = EntityMove{project, moving, {50, 450}, {0, 400}, {}};
    const CanvasChanges snapped = move_to({243, 450});
    EXPECT_EQ(moved_position(snapped), (Position{195, 400}));
    ASSERT_TRUE(state.snap_guides);
    EXPECT_EQ(state.snap_guides->project, project);

    frame.modifiers.control = true;
    EXPECT_EQ(moved_position(move_to({243, 450})), (Position{193, 450 - 50}));
    EXPECT_FALSE(state.snap_guides);
}

TEST_F(Drag, EntityInsideAScaledTurnedGroupFollowsThePointer) {
    const GroupID group{{0, 99}};
    board().groups.insert(group, Group{});
    board().groups.find(group)->transform = {{200, 200}, 2, 1, 1, 90 * degree, 1};
    board().hierarchy.push_back(group);
    const EntityID child = box(10, 0, 10, 10, group); // world (200, 220)
    const auto world = node_world_transform(board(), child);
    ASSERT_TRUE(world);
    const auto parent = parent_world_transform(board(), child);
    state.gesture = EntityMove{project, child, {0, 0}, world->position, *parent};
    frame.modifiers.control = true;
    const Position local = moved_position(move_to({30, 0}));
    board().entities.find(child)->transform.position = local;
    const auto after = node_world_transform(board(), child);
    EXPECT_NEAR(after->position.x, 230, 1e-3);
    EXPECT_NEAR(after->position.y, 220, 1e-3);
}

TEST_F(Drag, InsideAScaledGroupSnappingMeasuresTheWorldBox) {
    box(300, 400, 100, 100);
    const GroupID group{{0, 99}};
    board().groups.insert(group, Group{});
    board().groups.find(group)->transform = {{100, 0}, 2, 1, 1, 0, 1};
    board().hierarchy.push_back(group);
    const EntityID child = box(0, 200, 50, 50, group); // the world box (100, 400)-(200, 500)
    state.gesture = EntityMove{project, child, {150, 450}, {100, 400}, *parent_world_transform(board(), child)};
    // Dropped at world x = 193, 2 short of the 5-unit gap before the neighbour.
    EXPECT_EQ(moved_position(move_to({243, 450})), (Position{47.5f, 200}));
    ASSERT_TRUE(state.snap_guides);
    EXPECT_EQ(state.snap_guides->guides.front(), (SnapGuide{295, 450, 300, 450, true}));
}

TEST_F(Drag, APathNodeInsideATurnedScaledGroupFollowsThePointer) {
    const GroupID group{{0, 99}};
    board().groups.insert(group, Group{});
    board().groups.find(group)->transform = {{500, 500}, 2, 1, 1, 90 * degree, 1};
    board().hierarchy.push_back(group);
    const PathNode corner{{10, 0}, std::nullopt, Position{20, 0}};
    const EntityID path =
        add(new_shape_entity({PathGeometry{{PathSubpath{{PathNode{{0, 0}}, corner}, false}}}}), group);
    input.primary = editor_core::LayerItem{project, path};
    const auto on_screen = [&](Position local) {
        return transform_local_point(*node_world_transform(board(), path), local); // zoom 1, frame at the origin
    };
    ASSERT_EQ(on_screen(corner.position), (Position{500, 520}));
    ASSERT_TRUE(pick_path_node_part(state, input, {501, 519}));
    ASSERT_TRUE(state.gesture && std::holds_alternative<PathNodeDrag>(*state.gesture));
    const CanvasChanges changes = move_to({541, 539});
    ASSERT_EQ(changes.geometry_updates.size(), 1u);
    const PathNode& moved = std::get<PathGeometry>(changes.geometry_updates[0].geometry).subpaths[0].nodes[1];
    const Position node = on_screen(moved.position), handle = on_screen(*moved.out_handle);
    EXPECT_NEAR(node.x, 540, 1e-3);
    EXPECT_NEAR(node.y, 540, 1e-3);
    EXPECT_NEAR(handle.x, 540, 1e-3) << "the handle moves with its node";
    EXPECT_NEAR(handle.y, 560, 1e-3);
}

TEST_F(Drag, ShiftRotationStepsBy15Degrees) {
    const EntityID a = box(100, 100, 100, 100), b = box(300, 100, 100, 100);
    const SelectionTransformSet set = editor_core::build_arrangement_targets(board(), project, {a, b});
    const Position pivot{250, 150};
    state.gesture = SelectionRotate{set, pivot, 0};
    frame.modifiers.shift = true;
    const auto rotation_for = [&](float degrees) {
        const float angle = degrees * degree;
        const CanvasChanges changes = move_to({pivot.x + 100 * std::cos(angle), pivot.y + 100 * std::sin(angle)});
        if (changes.entity_transform_batches.empty()) return std::optional<float>{};
        return std::optional(changes.entity_transform_batches.back().transforms.front().transform.rotation / degree);
    };
    EXPECT_NEAR(*rotation_for(20), 15, 1e-3);
    EXPECT_NEAR(*rotation_for(23), 30, 1e-3);
    EXPECT_NEAR(*rotation_for(-23), -30, 1e-3);
    EXPECT_EQ(*rotation_for(0), 0) << "back at the press angle the press rotation replaces the last one";
}

TEST_F(Drag, ShapeResizeKeepsTheAnchorAndAMinimumWidth) {
    const EntityID shape = box(100, 100, 50, 40);
    const Entity& entity = *board().entities.find(shape);
    state.gesture =
        ShapeResize{project, shape, entity.shape()->geometry, {{0, 0}, {50, 40}}, {100, 120}, entity.transform, {}, 3};
    const CanvasChanges wider = move_to({200, 130});
    ASSERT_EQ(wider.shape_resizes.size(), 1u);
    EXPECT_EQ(std::get<RectangleGeometry>(wider.shape_resizes[0].geometry).size, (Size{100, 40}));
    EXPECT_EQ(wider.shape_resizes[0].transform.position, (Position{100, 100}));
    const CanvasChanges crossed = move_to({20, 130});
    EXPECT_EQ(std::get<RectangleGeometry>(crossed.shape_resizes[0].geometry).size, (Size{12, 40}));
}

TEST_F(Drag, ShapeResizeOfALayerScaledAlmostFlatGivesNoShapeOutOfTheFloatRange) {
    // A file may hold the least float as a scale: the pointer's distance in the star's own units is then beyond
    // every float.
    const StarGeometry star{{25, 25}, 25, 10, 5, 0};
    Entity entity = new_shape_entity({star, WireFill{{0, 0, 0, 1}, SolidPaint{}}, {}});
    entity.transform.position = {100, 100};
    entity.transform.scale_x = std::numeric_limits<float>::denorm_min();
    const EntityID id = add(entity);
    state.gesture = ShapeResize{project, id, star, {{0, 0}, {50, 50}}, {100, 100}, entity.transform, {}, 4};
    for (const ShapeResizeChange& resize : move_to({300, 300}).shape_resizes)
        EXPECT_TRUE(validate_shape_values(resize.geometry));
}

TEST_F(Drag, ImageResizeWithPerAxisScaleKeepsItsAnchor) {
    Entity image = new_image_entity({});
    image.image()->display_size = {100, 50};
    image.transform = {{100, 100}, 1, 2, 0.5f, 0, 1};
    const EntityID id = add(image);
    // Pressed on the bottom-right corner (300, 125); the anchor is the top-left corner.
    state.gesture =
        ImageResize{project, id, image.transform, {}, {0, 0}, {100, 100}, {100, 100}, std::hypot(200.0f, 25.0f), 4};
    const CanvasChanges changes = move_to({500, 150});
    ASSERT_EQ(changes.entity_transforms.size(), 1u);
    const Transform& resized = changes.entity_transforms[0].transform;
    EXPECT_NEAR(resized.scale, 2, 1e-4);
    EXPECT_EQ(resized.position, (Position{100, 100}));

    // The bottom-right anchor of a handle pressed at the top-left: it stays where it was.
    state.gesture =
        ImageResize{project, id, image.transform, {}, {100, 50}, {300, 125}, {300, 125}, std::hypot(200.0f, 25.0f), 0};
    Entity placed = image;
    placed.transform = move_to({-100, 75}).entity_transforms[0].transform;
    const LocalBox bounds = entity_rotated_bounds(placed);
    EXPECT_NEAR(bounds.max.x, 300, 1e-3);
    EXPECT_NEAR(bounds.max.y, 125, 1e-3);
}

TEST_F(Drag, ViewAndProjectGestures) {
    state.gesture = ViewPan{ui::PointerButtonKind::Middle, 0, {10, 10}};
    move_to({20, 30});
    EXPECT_EQ(state.view.pan, (Position{490, 480}));
    move_to({INFINITY, 30});
    EXPECT_EQ(state.view.pan, (Position{490, 480}));
    EXPECT_EQ(std::get<ViewPan>(*state.gesture).last_pointer.x, INFINITY);

    state.view = {{500, 500}, 0.5f};
    state.gesture = ProjectResize{project, {{0, 0}, {1000, 1000}}, 4};
    const CanvasChanges resized = move_to({0, 0}); // far past the top-left corner
    ASSERT_TRUE(resized.project_frame);
    EXPECT_EQ(resized.project_frame->frame, (Frame{{0, 0}, {48, 48}}));

    state.view = {{500, 500}, 1};
    state.gesture = CompositionMove{project, {100, 100}, {0, 0}, false};
    EXPECT_FALSE(move_to({103, 100}).project_translation);
    EXPECT_TRUE(move_to({103.01f, 100}).project_translation);
    EXPECT_EQ(move_to({100, 100}).project_translation->origin, (Position{0, 0}));
}

TEST_F(Drag, ABlockedOrLockedTargetCancelsWithACommit) {
    const GroupID group{{0, 99}};
    board().groups.insert(group, Group{});
    board().hierarchy.push_back(group);
    const EntityID child = box(0, 0, 10, 10, group);
    state.gesture = EntityMove{project, child, {}, {}, {}};
    board().groups.find(group)->locked = true;
    const CanvasChanges changes = move_to({5, 5});
    EXPECT_TRUE(changes.commit);
    EXPECT_TRUE(changes.entity_transforms.empty());
    EXPECT_FALSE(state.gesture);

    board().groups.find(group)->locked = false;
    state.gesture = EntityMove{project, child, {}, {}, {}};
    input.editing_blocked = [](const auto&) { return true; };
    EXPECT_TRUE(move_to({5, 5}).commit);
}

} // namespace
} // namespace corvane::editor_canvas
