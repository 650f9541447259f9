#include "corvane_editor_canvas/canvas_frame.hpp"
#include "corvane_editor_canvas/gestures/gesture_updates.hpp"
#include "corvane_editor_canvas/gestures/gizmo_drags.hpp"
#include "corvane_editor_canvas/overlay/overlay_primitives.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_geometry.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SpatialGizmoMode;
namespace in = ui::input;

Project camera_project(float w, float h) {
    Project project = new_project("P", {{0, 0}, {w, h}});
    project.camera_3d = Camera3d{.enabled = true,
                                 .position = {w / 2, h / 2, 1000},
                                 .target = {w / 2, h / 2, 0},
                                 .field_of_view_degrees = 45,
                                 .near = 0.1f,
                                 .far = 100000};
    return project;
}

TEST(Projection3d, PointsProjectThroughTheCameraWithinItsPlanes) {
    Project project = camera_project(800, 600);
    EXPECT_EQ(project_point_3d(project, {400, 300, 0}), (Position{400, 300}));
    EXPECT_FALSE(project_point_3d(project, {400, 300, 1000})) << "depth 0 is before near";
    EXPECT_TRUE(project_point_3d(project, {400, 300, 1000 - 0.1f - 1e-3f}));
    project.camera_3d.position = {400, -1000, 0};
    project.camera_3d.target = {400, 300, 0};
    EXPECT_TRUE(project_point_3d(project, {400, 300, 0})) << "looking along y falls back to another right vector";
    project.camera_3d.target = project.camera_3d.position;
    EXPECT_FALSE(project_point_3d(project, {0, 0, 0}));
    project = camera_project(800, 0);
    EXPECT_FALSE(project_point_3d(project, {0, 0, 0}));

    EXPECT_FALSE(convex_hull_points({{0, 0}, {1, 1}, {2, 2}})) << "collinear";
    const auto hull = convex_hull_points({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {4, 4}});
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->size(), 4u);
}

TEST(Projection3d, AFlatPlaneIsOutlinedAndPickedByItsProjection) {
    Project project = camera_project(800, 600);
    const EntityID id{{0, 1}};
    Entity card = new_shape_entity({RectangleGeometry{{200, 100}}});
    card.transform.position = {300, 250};
    project.entities.insert(id, card);
    project.hierarchy.push_back(id);
    project.entities_3d.insert(id, Entity3d{.geometry = PlaneGeometry3d{}, .rotation_y = 60});
    const auto outline = project_3d_entity_outline(id, card, project);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->size(), 4u) << "front and back of a flat plane coincide";
    // Turned by 60 degrees about its vertical axis, it covers about half its width on screen.
    const ProjectedEntity projected = project_3d_entity(id, card, project);
    const Entity3d& state = project.entities_3d.at(id);
    EXPECT_TRUE(entity_3d_contains_point(projected, state, project, {400, 300}));
    EXPECT_FALSE(entity_3d_contains_point(projected, state, project, {310, 300}));
    project.camera_3d.enabled = false;
    EXPECT_FALSE(project_3d_entity_outline(id, card, project));
}

TEST(Projection3d, AMeshIsPickedOnItsTrianglesAndPicksAreKeptPerGenerationAndCamera) {
    ProjectMap projects;
    const ProjectID id{{1, 1}};
    Project& project = projects.insert(id, camera_project(800, 600));
    MeshPrimitive3d triangle;
    for (const Vector3 corner : {Vector3{0, 0, 0}, Vector3{100, 0, 0}, Vector3{0, 100, 0}})
        triangle.vertices.push_back({.position = corner});
    triangle.indices = {0, 1, 2};
    project.meshes_3d.push_back(WireMesh{.id = 7, .name = "wedge", .primitives = std::vector{triangle}});
    const EntityID wedge{{0, 1}};
    Entity entity = new_shape_entity({RectangleGeometry{{1, 1}}});
    entity.transform.position = {400, 300};
    project.entities.insert(wedge, entity);
    project.hierarchy.push_back(wedge);
    project.entities_3d.insert(wedge, Entity3d{.geometry = MeshGeometry3d{.asset = 7}});

    PlacementCache placements;
    ProjectionCache projections;
    std::uint64_t generation = 1;
    const auto pick = [&](Position point) {
        return hit_test_entity_at_point(1, projects, point, placements, projections,
                                        [&](ProjectID) { return generation; });
    };
    EXPECT_TRUE(pick({420, 320})) << "inside the triangle";
    EXPECT_FALSE(pick({480, 380})) << "inside its box, beyond its long edge";

    // The camera slides 300 to the right: the same generation, yet the triangle is seen elsewhere.
    project.camera_3d.position.x += 300;
    project.camera_3d.target.x += 300;
    EXPECT_FALSE(pick({420, 320}));
    EXPECT_TRUE(pick({200, 320}));

    projects[id].entities.find(wedge)->transform.position = {700, 300};
    ++generation;
    EXPECT_TRUE(pick({420, 320})) << "a new generation places it again";
}

TEST(SpatialView, EntersFramedOnItsProjectAndLeavesTheViewAsItWas) {
    ProjectMap projects;
    const ProjectID id{{1, 1}};
    Project project = new_project("P", {{0, 0}, {1600, 900}});
    project.camera_3d.far = 100;
    CanvasState state;
    IdSource ids(7);
    projects.insert(id, project);
    EXPECT_FALSE(enter_spatial_view(state, projects, id, ids)) << "nothing in 3D";

    const EntityID solid{{0, 1}};
    projects[id].entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
    projects[id].entities_3d.insert(solid, Entity3d{});
    state.view = {{5, 6}, 2};
    ASSERT_TRUE(enter_spatial_view(state, projects, id, ids));
    const Camera3d& camera = state.spatial_view->camera;
    EXPECT_EQ(camera.position, (Vector3{800 + 0.85f * 1600, 450 - 0.65f * 1600, 1.25f * 1600}));
    EXPECT_EQ(camera.target, (Vector3{800, 450, 0}));
    EXPECT_FLOAT_EQ(camera.far, 12800);
    EXPECT_EQ(state.spatial.gizmo_mode, SpatialGizmoMode::Translate);
    EXPECT_NE(state.spatial_view->view_id, id.uuid);

    ProjectMap tiny;
    tiny.insert(id, new_project("T", {{0, 0}, {30, 20}}));
    tiny[id].entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
    tiny[id].entities_3d.insert(solid, Entity3d{});
    CanvasState other;
    ASSERT_TRUE(enter_spatial_view(other, tiny, id, ids));
    EXPECT_EQ(other.spatial_view->camera.position, (Vector3{100, -55, 125}));

    state.view = {{0, 0}, 1};
    EXPECT_TRUE(exit_spatial_view(state));
    EXPECT_EQ(state.view.pan, (Position{5, 6}));
    EXPECT_FLOAT_EQ(state.view.zoom, 2);
    EXPECT_FALSE(exit_spatial_view(state));
}

TEST(SpatialView, TheOrbitCameraDolliesOrbitsAndPansWithinItsLimits) {
    CanvasState state;
    state.spatial_view = SpatialView{};
    Camera3d& camera = state.spatial_view->camera;
    camera = Camera3d{.enabled = true,
                      .position = {0, 0, 100},
                      .target = {0, 0, 0},
                      .field_of_view_degrees = 50,
                      .near = 0.1f,
                      .far = 100000};
    const std::uint64_t before = state.camera_generation;
    dolly_spatial_camera(state, 0.5f);
    EXPECT_FLOAT_EQ(camera.position.z, 50);
    EXPECT_GT(state.camera_generation, before);
    dolly_spatial_camera(state, 0.0001f);
    EXPECT_FLOAT_EQ(camera.position.z, 1) << "never nearer than one unit";
    const Vector3 at_floor = camera.position;
    dolly_spatial_camera(state, 0.5f);
    EXPECT_EQ(camera.position, at_floor);

    const Camera3d level{.enabled = true,
                         .position = {0, 0, 100},
                         .target = {0, 0, 0},
                         .field_of_view_degrees = 50,
                         .near = 0.1f,
                         .far = 100000};
    const Camera3d yawed = orbit_camera(level, 100, 0);
    EXPECT_NEAR(length(yawed.position - yawed.target), 100, 1e-3);
    EXPECT_NE(yawed.position.x, 0);
    const Camera3d steep = orbit_camera(level, 0, 1e4);
    EXPECT_LT(std::abs(steep.position.y) / 100, 0.995f) << "the pitch stops short of the pole";
    const Camera3d panned = pan_camera(level, 10, 0);
    EXPECT_EQ(panned.position - level.position, panned.target - level.target);
    EXPECT_EQ(next_camera_generation(~std::uint64_t{0}), 1u);
}

TEST(Gizmo, HandlesAreHitInAxisOrderAndNeverInSelectMode) {
    const GizmoGeometry widget = build_camera_widget_gizmo(100, 100, 1);
    EXPECT_EQ(hit_test_gizmo(widget, SpatialGizmoMode::Select, {158, 100}).kind, GizmoHandleKind::None);
    EXPECT_EQ(hit_test_gizmo(widget, SpatialGizmoMode::Translate, {130, 106}),
              (GizmoHandle{GizmoHandleKind::Translate, 0}));
    EXPECT_EQ(hit_test_gizmo(widget, SpatialGizmoMode::Scale, {162, 100}), (GizmoHandle{GizmoHandleKind::Scale, 0}));
    EXPECT_EQ(hit_test_gizmo(widget, SpatialGizmoMode::Rotate, {100, 124}), (GizmoHandle{GizmoHandleKind::Rotate, 0}));
    EXPECT_EQ(hit_test_gizmo(widget, SpatialGizmoMode::Rotate, {100, 140}).kind, GizmoHandleKind::None);

    const Orientation turned = rotate_entity_orientation({}, {0, 1, 0}, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(turned.rotation_y, 90, 1e-3);
    EXPECT_NEAR(turned.rotation_x, 0, 1e-3);
    const Orientation locked = rotate_entity_orientation({}, {1, 0, 0}, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(locked.rotation_x, 90, 1e-2) << "the gimbal lock folds the turn into rotation_y";
    EXPECT_FLOAT_EQ(locked.rotation, 0);
}

/// A 3D card under an enabled camera, selected, in a canvas that shows its project at zoom 1.
class GizmoDrag : public testing::Test {
protected:
    GizmoDrag() {
        Project project = camera_project(1000, 1000);
        Entity card = new_shape_entity({RectangleGeometry{{200, 200}}});
        card.transform.position = {400, 400};
        project.entities.insert(entity, card);
        project.hierarchy.push_back(entity);
        project.entities_3d.insert(entity, Entity3d{.geometry = PlaneGeometry3d{}});
        document.scene.projects.insert(id, project);
        input.canvas_rect = {0, 0, 1000, 1000};
        input.visible_rect = input.canvas_rect;
        input.scene = &document.scene;
        input.frame_input = &frame_input;
        input.primary = LayerItem{id, entity};
        state.view = {{500, 500}, 1};
    }
    void frame(std::vector<ui::InputEvent> events) {
        frame_input.events = std::move(events);
        input.scene = &document.scene;
        const CanvasFrameOutput output = canvas_frame(state, input);
        for (auto& command : canvas_changes_to_operations(output.changes))
            history::apply_history_command(document, std::move(command), history::Clock::now(), ids);
    }
    const Entity3d& state_3d() const { return *document.scene.projects.at(id).entities_3d.find(entity); }
    const Transform& transform() const { return document.scene.projects.at(id).entities.find(entity)->transform; }

    history::EditedDocument document;
    IdSource ids{3};
    ProjectID id{{1, 1}};
    EntityID entity{{0, 1}};
    CanvasState state;
    CanvasInput input;
    ui::UiFrameInput frame_input;
};

TEST_F(GizmoDrag, ARotationIsOneUndoStepAndEndsWherethePointerDoes) {
    state.spatial.gizmo_mode = SpatialGizmoMode::Rotate;
    // The ring of Y lies in the plane of X and Z: seen from the front it is a horizontal line through the centre.
    frame({in::PointerButton{ui::PointerButtonKind::Left, {560, 500}, ui::PressState::Pressed}});
    ASSERT_TRUE(state.gesture && std::holds_alternative<EntityGizmo>(*state.gesture));
    frame({in::PointerMoved{{560, 540}}});
    frame({in::PointerMoved{{540, 560}}});
    EXPECT_NE(state_3d(), Entity3d{.geometry = PlaneGeometry3d{}});
    frame({in::PointerMoved{{560, 500}},
           in::PointerButton{ui::PointerButtonKind::Left, {560, 500}, ui::PressState::Released}});
    EXPECT_NEAR(state_3d().rotation_x, 0, 1e-3) << "back at the press, back at the press values";
    EXPECT_NEAR(state_3d().rotation_y, 0, 1e-3);

    frame({in::PointerButton{ui::PointerButtonKind::Left, {560, 500}, ui::PressState::Pressed}});
    frame({in::PointerMoved{{560, 540}}});
    frame({in::PointerMoved{{560, 580}},
           in::PointerButton{ui::PointerButtonKind::Left, {560, 580}, ui::PressState::Released}});
    EXPECT_EQ(document.history.undo.size(), 2u) << "each drag is one step";
    history::apply_history_command(document, history::Undo{}, history::Clock::now(), ids);
    EXPECT_NEAR(state_3d().rotation_x, 0, 1e-3);
    EXPECT_EQ(transform().position, (Position{400, 400}));
}

TEST_F(GizmoDrag, InThe3dViewATurnKeepsWhatTheViewLeavesOutAndTheDocumentCamera) {
    Project& stored = document.scene.projects[id];
    const EntityID flat{{0, 2}};
    stored.entities.insert(flat, new_shape_entity({EllipseGeometry{{50, 50}}}));
    stored.hierarchy.push_back(flat);
    const Camera3d camera = stored.camera_3d;
    ASSERT_TRUE(enter_spatial_view(state, document.scene.projects, id, ids));
    state.spatial.gizmo_mode = SpatialGizmoMode::Rotate;
    frame({});
    const Scene shown = spatial_preview_scene(document.scene, *state.spatial_view);
    const Project& seen = shown.projects.at(id);
    const auto gizmo =
        build_gizmo_geometry(seen, entity_gizmo_centre(*seen.entities.find(entity), *seen.entities_3d.find(entity)),
                             identity_basis, state.view, input.canvas_centre());
    ASSERT_TRUE(gizmo);
    // A point of the ring of Y that no other ring passes near: a turn about the world's vertical.
    const auto ring_point = std::ranges::find_if(gizmo->rings[1], [&](Position point) {
        return hit_test_gizmo(*gizmo, SpatialGizmoMode::Rotate, point) == GizmoHandle{GizmoHandleKind::Rotate, 1};
    });
    ASSERT_NE(ring_point, gizmo->rings[1].end());
    const Position on_ring = *ring_point;
    const Position centre = gizmo->axes[0].start;
    const ui::UiVec2 press{on_ring.x, on_ring.y};
    const ui::UiVec2 turned{centre.x + (on_ring.y - centre.y), centre.y - (on_ring.x - centre.x)};
    frame({in::PointerButton{ui::PointerButtonKind::Left, press, ui::PressState::Pressed}});
    ASSERT_TRUE(state.gesture && std::holds_alternative<EntityGizmo>(*state.gesture));
    frame({in::PointerMoved{turned}, in::PointerButton{ui::PointerButtonKind::Left, turned, ui::PressState::Released}});

    const Project& after = document.scene.projects.at(id);
    EXPECT_TRUE(after.entities.find(flat)) << "the 3D view shows only what is in 3D, but the document keeps the rest";
    EXPECT_EQ(after.camera_3d, camera) << "the orbit camera is the view's own";
    EXPECT_GT(std::abs(after.entities_3d.find(entity)->rotation_y), 1);
    EXPECT_EQ(document.history.undo.size(), 1u);
}

TEST_F(GizmoDrag, ALightIsPickedByItsMarkerOrInTheRowAndDraggedAsOneStep) {
    Project& stored = document.scene.projects[id];
    const LightID key{{4, 1}}, rim{{4, 2}};
    stored.lights_3d.insert(key, Light3d{.name = "Key", .position = {300, 300, 0}, .range = 100});
    // Seen 25 points left of the frame, the rim light has its icon in the row along the frame's top.
    stored.lights_3d.insert(rim, Light3d{.name = "Rim", .position = {500 - 525 / 1.2071068f, 500, 0}, .range = 100});
    ASSERT_NEAR(project_point_3d(stored, stored.lights_3d.find(rim)->position)->x, -25, 0.01);
    input.primary = id;
    const Position icon = *project_point_3d(stored, {300, 300, 0});
    const auto click = [&](Position at) {
        const ui::UiVec2 point{at.x, at.y};
        frame({in::PointerButton{ui::PointerButtonKind::Left, point, ui::PressState::Pressed},
               in::PointerButton{ui::PointerButtonKind::Left, point, ui::PressState::Released}});
    };
    click({icon.x + 9, icon.y});
    EXPECT_EQ(state.selected_marker, (SelectedMarker{id, key}));
    click({18 + 24, 54});
    EXPECT_EQ(state.selected_marker, (SelectedMarker{id, rim}));

    click({icon.x, icon.y + 10});
    ASSERT_EQ(state.selected_marker, (SelectedMarker{id, key}));
    // Along the X axis of its gizmo, 100 units of the light's space cover 120.7 points here.
    const ui::UiVec2 grip{icon.x + 30, icon.y};
    frame({in::PointerButton{ui::PointerButtonKind::Left, grip, ui::PressState::Pressed}});
    ASSERT_TRUE(state.gesture && std::holds_alternative<LightGizmo>(*state.gesture));
    frame({in::PointerMoved{{grip.x + 20, grip.y}}});
    frame({in::PointerMoved{{grip.x + 60, grip.y}},
           in::PointerButton{ui::PointerButtonKind::Left, {grip.x + 60, grip.y}, ui::PressState::Released}});
    EXPECT_NEAR(document.scene.projects.at(id).lights_3d.find(key)->position.x, 300 + 60 / 1.2071068f, 0.05);
    EXPECT_EQ(document.history.undo.size(), 1u);
}

TEST_F(GizmoDrag, TranslatingAlongXMovesTheEntityByTheAxisUnits) {
    frame({in::PointerButton{ui::PointerButtonKind::Left, {530, 500}, ui::PressState::Pressed}});
    ASSERT_TRUE(state.gesture && std::holds_alternative<EntityGizmo>(*state.gesture));
    frame({in::PointerMoved{{580, 500}},
           in::PointerButton{ui::PointerButtonKind::Left, {580, 500}, ui::PressState::Released}});
    EXPECT_GT(transform().position.x, 400);
    EXPECT_FLOAT_EQ(transform().position.y, 400);
    EXPECT_EQ(document.history.undo.size(), 1u);
}

} // namespace
} // namespace corvane::editor_canvas

namespace corvane::editor_canvas {
namespace {

TEST(SpatialView, AMiddleDragOrbitsItsCameraAndTheWheelDolliesItOutsideTheInset) {
    Scene scene;
    const ProjectID id{{1, 1}};
    scene.projects.insert(id, camera_project(1000, 600));
    const EntityID solid{{0, 1}};
    scene.projects[id].entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
    scene.projects[id].hierarchy.push_back(solid);
    scene.projects[id].entities_3d.insert(solid, Entity3d{});
    CanvasState state;
    IdSource ids(5);
    ASSERT_TRUE(enter_spatial_view(state, scene.projects, id, ids));
    ui::UiFrameInput frame_input;
    CanvasInput input;
    input.canvas_rect = input.visible_rect = {0, 0, 1200, 800};
    input.scene = &scene;
    input.frame_input = &frame_input;
    const auto frame = [&](std::vector<ui::InputEvent> events) {
        frame_input.events = std::move(events);
        return canvas_frame(state, input);
    };
    const CanvasFrameOutput first = frame({});
    ASSERT_EQ(first.project_views.size(), 2u);
    EXPECT_TRUE(first.project_views[0].spatial_main_view);
    EXPECT_EQ(first.project_views[1].view_key, state.spatial_view->view_id);
    const Camera3d before = state.spatial_view->camera;
    frame({in::PointerButton{ui::PointerButtonKind::Middle, {300, 500}, ui::PressState::Pressed},
           in::PointerMoved{{340, 480}}});
    EXPECT_NE(state.spatial_view->camera.position, before.position);
    EXPECT_EQ(state.spatial_view->camera.target, before.target);
    frame({in::PointerButton{ui::PointerButtonKind::Middle, {340, 480}, ui::PressState::Released}});
    EXPECT_FALSE(state.gesture);

    const float distance = length(state.spatial_view->camera.position - state.spatial_view->camera.target);
    frame({in::ScrollLines{{0, 40}}});
    EXPECT_NEAR(length(state.spatial_view->camera.position - state.spatial_view->camera.target),
                distance * std::exp(-0.08f), 1e-2);
    const ScreenRect inset = spatial_inset_rect(input.visible_rect, scene.projects[id].frame);
    const float zoom = state.view.zoom;
    frame({in::PointerMoved{{inset.centre().x, inset.centre().y}}, in::ScrollLines{{0, 40}}});
    EXPECT_FLOAT_EQ(state.view.zoom, zoom * std::exp(0.08f)) << "over the inset the wheel zooms the 2D view";

    EXPECT_TRUE(frame({in::Key{{ui::KeyKind::Escape}, {}, ui::PressState::Pressed}}).changes.close_spatial_view);
}

} // namespace
} // namespace corvane::editor_canvas

#include "corvane_editor_canvas/overlay/canvas_overlay.hpp"

namespace corvane::editor_canvas {
namespace {

TEST(SpatialOverlay, TheInsetSitsInTheTopRightCornerAndLightsAreLabelledWhenPicked) {
    const ScreenRect inset = spatial_inset_rect({0, 0, 400, 300}, {{0, 0}, {1920, 1080}});
    EXPECT_FLOAT_EQ(inset.width(), 150);
    EXPECT_FLOAT_EQ(inset.height(), 84.375f);
    EXPECT_FLOAT_EQ(400 - inset.min_x, 166);

    Scene scene;
    const ProjectID id{{1, 1}};
    scene.projects.insert(id, camera_project(1000, 600));
    Project& project = scene.projects[id];
    const EntityID solid{{0, 1}};
    project.entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
    project.entities_3d.insert(solid, Entity3d{});
    const LightID fill{{4, 1}}, key{{4, 2}};
    project.lights_3d.insert(fill, Light3d{.name = "Fill", .kind = LightKind3d::Ambient, .intensity = 0.4f});
    project.lights_3d.insert(key, Light3d{.name = "Key", .intensity = 1200, .position = {500, 300, 200}, .range = 500});
    CanvasState state;
    state.view = {{500, 300}, 1};
    CanvasInput input;
    input.canvas_rect = input.visible_rect = {0, 0, 1000, 600};
    input.scene = &scene;
    CanvasOverlayInputs inputs{.primary = id, .primary_editable = true};
    const auto texts = [&] {
        CanvasFrameOutput output;
        draw_canvas_overlay(state, input, scene, inputs, output);
        std::vector<std::string> out;
        for (const auto& primitive : output.overlay.primitives)
            if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) out.push_back(text->text);
        return out;
    };
    EXPECT_THAT(texts(), testing::IsSupersetOf({"CAMERA", "POI"}));
    state.selected_marker = SelectedMarker{id, fill};
    EXPECT_THAT(texts(), testing::Contains("Fill · I 0.40"));
    state.selected_marker = SelectedMarker{id, key};
    EXPECT_THAT(texts(), testing::Contains("Key · Range 500 · Intensity 1200"));
}

/// A project with a 3D entity and one light, seen in the 2D canvas at a quarter of its size, selected.
struct LitProject {
    explicit LitProject(Light3d lit) {
        scene.projects.insert(id, camera_project(1000, 600));
        Project& project = scene.projects[id];
        project.entities.insert(solid, new_shape_entity({RectangleGeometry{{10, 10}}}));
        project.entities_3d.insert(solid, Entity3d{});
        project.lights_3d.insert(light, std::move(lit));
        state.view = {{500, 300}, 0.25f};
        input.canvas_rect = input.visible_rect = {0, 0, 1000, 600};
        input.scene = &scene;
    }
    CanvasFrameOutput draw() const {
        CanvasFrameOutput output;
        draw_canvas_overlay(state, input, scene, inputs, output);
        return output;
    }
    Position on_screen(Vector3 point) const {
        const Project& project = scene.projects.at(id);
        return frame_point_to_screen(project, *project_point_3d(project, point), state.view, input.canvas_centre());
    }

    Scene scene;
    ProjectID id{{1, 1}};
    EntityID solid{{0, 1}};
    LightID light{{4, 1}};
    CanvasState state;
    CanvasInput input;
    CanvasOverlayInputs inputs{.primary = id};
};

TEST(SpatialOverlay, InThe2dCanvasAPointLightsRangeShowsAsTheRingsItsCameraSeesAsRings) {
    // The camera looks straight at the frame, from 1000 units in front of it.
    constexpr Color green{0.2f, 0.9f, 0.4f, 1};
    struct Case {
        Vector3 at;
        float range;
        std::size_t segments;
    };
    for (const auto& [at, range, segments] : {
             Case{{500, 300, 0}, 300, 48},  // the two rings across the frame are seen edge-on, as lines
             Case{{500, 300, 0}, 2000, 48}, // and besides reach past the camera, off to the canvas's edges
             Case{{0, 0, 0}, 300, 3 * 48},  // from the corner of the frame all three read as rings
         }) {
        SCOPED_TRACE(range);
        const LitProject lit(Light3d{.color = green, .position = at, .range = range});
        const Position centre = lit.on_screen(at);
        std::size_t drawn = 0;
        float nearest = std::numeric_limits<float>::max(), farthest = 0;
        for (const auto& primitive : lit.draw().overlay.primitives) {
            const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
            const auto* line = shape ? std::get_if<ui::shape::LineSegment>(&shape->shape) : nullptr;
            if (!line || shape->fill.g != green.g || shape->fill.b != green.b) continue;
            ++drawn;
            for (const auto end : {line->from, line->to}) {
                const float distance = std::hypot(end.x - centre.x, end.y - centre.y);
                nearest = std::min(nearest, distance), farthest = std::max(farthest, distance);
            }
        }
        EXPECT_EQ(drawn, segments);
        if (segments == 48) {
            // Every end on the one circle in the frame's plane: range × focal length / depth, at a quarter.
            const float radius = range * (300 / std::tan(std::numbers::pi_v<float> / 8)) / 1000 * 0.25f;
            EXPECT_NEAR(nearest, radius, radius * 1e-3f);
            EXPECT_NEAR(farthest, radius, radius * 1e-3f);
        }
    }
}

/// The dark plate drawn just under the last label of this text, and the bounds of the lines drawn after it; the
/// label's text runs in the plate's middle.
std::pair<ui::UiRect, std::vector<ui::UiRect>> plate_under(const std::vector<ui::DrawPrimitive>& list,
                                                           std::string_view text) {
    const auto last = std::ranges::find_if(list.rbegin(), list.rend(), [&](const ui::DrawPrimitive& primitive) {
        const auto* run = std::get_if<ui::TextPrimitive>(&primitive);
        return run && run->text == text;
    });
    const auto found = last == list.rend() ? list.end() : std::prev(last.base());
    if (found == list.end() || found == list.begin()) {
        ADD_FAILURE() << "no plated label " << text;
        return {};
    }
    const auto& run = std::get<ui::TextPrimitive>(*found);
    const auto& plate = std::get<ui::ShapePrimitive>(*(found - 1));
    EXPECT_TRUE(std::holds_alternative<ui::shape::RoundedBox>(plate.shape)) << "the plate just under " << text;
    EXPECT_GT(plate.fill.a, 0.5f);
    EXPECT_LT(plate.fill.r, 0.1f);
    EXPECT_TRUE(run.centred);
    EXPECT_NEAR((run.rect.x0 + run.rect.x1) / 2, (plate.rect.x0 + plate.rect.x1) / 2, 1e-3);
    EXPECT_NEAR((run.rect.y0 + run.rect.y1) / 2, (plate.rect.y0 + plate.rect.y1) / 2, 1e-3);
    std::vector<ui::UiRect> lines;
    for (auto primitive = found; primitive != list.end(); ++primitive)
        if (const auto* shape = std::get_if<ui::ShapePrimitive>(&*primitive))
            if (std::holds_alternative<ui::shape::LineSegment>(shape->shape)) lines.push_back(shape->rect);
    return {plate.rect, lines};
}

bool apart(const ui::UiRect& a, const ui::UiRect& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
}

TEST(SpatialOverlay, TheCameraAndItsPointOfInterestAreLabelledOnPlatesClearOfTheCameraGizmo) {
    LitProject lit(Light3d{.kind = LightKind3d::Ambient});
    const auto labels = [&](const Scene& scene) {
        CanvasFrameOutput output;
        draw_canvas_overlay(lit.state, lit.input, scene, lit.inputs, output);
        return std::pair{plate_under(output.overlay.primitives, "CAMERA"),
                         plate_under(output.overlay.primitives, "POI")};
    };
    const auto clear_of_the_gizmo = [](const std::pair<ui::UiRect, std::vector<ui::UiRect>>& label) {
        // The gizmo's three axes are the last lines drawn.
        const auto& [plate, lines] = label;
        EXPECT_GE(lines.size(), 3u);
        for (std::size_t axis = lines.size() - std::min<std::size_t>(lines.size(), 3); axis < lines.size(); ++axis)
            EXPECT_TRUE(apart(lines[axis], plate)) << "an axis runs through the camera's label";
    };

    // In the 2D canvas the label sits above the camera widget on its right, the same whether the widget's gizmo is
    // drawn or not; the point of interest's right of its cross.
    const auto [alone, target] = labels(lit.scene);
    const Position widget = camera_widget_position(
        project_screen_rect(lit.scene.projects.at(lit.id), lit.state.view, lit.input.canvas_centre()));
    EXPECT_LT(alone.first.y1, widget.y);
    EXPECT_GT(alone.first.x0, widget.x);
    const Position poi = lit.on_screen({500, 300, 0});
    EXPECT_GT(target.first.x0, poi.x + 13) << "clear of the cross and of a light's icon there";
    EXPECT_NEAR((target.first.y0 + target.first.y1) / 2, poi.y, 1e-3);
    lit.inputs.primary_editable = true;
    const auto [with_gizmo, _] = labels(lit.scene);
    EXPECT_EQ(with_gizmo.first, alone.first);
    EXPECT_EQ(with_gizmo.second.size(), alone.second.size() + 3) << "the gizmo's axes";
    clear_of_the_gizmo(with_gizmo);

    // In the 3D view, the picked camera's label keeps off the camera's gizmo. Seen from behind and to the upper left
    // of the camera, its Z axis runs up and to the left, through the label's first place.
    IdSource ids(3);
    ASSERT_TRUE(enter_spatial_view(lit.state, lit.scene.projects, lit.id, ids));
    lit.state.spatial_view->camera.position = {500, 300, 1800};
    lit.state.spatial_view->camera.target = {700, 500, 500};
    lit.state.selected_marker = SelectedMarker{lit.id, SpatialCameraMarker{}};
    Scene shown = lit.scene;
    shown.projects[lit.id].camera_3d = lit.state.spatial_view->camera;
    const auto [camera, __] = labels(shown);
    clear_of_the_gizmo(camera);
}

TEST(SpatialOverlay, InThe2dCanvasALightsHelperLiesOnADarkEdgeSoThatAWhiteLightShowsOnAWhiteFrame) {
    LitProject lit(Light3d{.kind = LightKind3d::Area, .position = {500, 300, 200}, .direction = {0, 0, -1}});
    const auto strokes = [&](const CanvasFrameOutput& output) {
        std::vector<const ui::ShapePrimitive*> edges, helper;
        for (const auto& primitive : output.overlay.primitives) {
            const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
            if (!shape || !std::holds_alternative<ui::shape::LineSegment>(shape->shape)) continue;
            if (shape->fill.r == 1 && shape->fill.g == 1 && shape->fill.b == 1 && shape->fill.a < 0.9f)
                helper.push_back(shape);
            else if (shape->fill.r == 0 && shape->fill.a < 0.5f)
                edges.push_back(shape);
        }
        return std::pair{edges, helper};
    };
    const CanvasFrameOutput flat = lit.draw();
    const auto [edges, helper] = strokes(flat);
    ASSERT_EQ(helper.size(), 5u) << "the rectangle and the line along the light's direction";
    ASSERT_EQ(edges.size(), helper.size());
    for (std::size_t i = 0; i < helper.size(); ++i) {
        EXPECT_LT(edges[i], helper.front()) << "every edge before the helper";
        EXPECT_EQ(std::get<ui::shape::LineSegment>(edges[i]->shape).from,
                  std::get<ui::shape::LineSegment>(helper[i]->shape).from);
        EXPECT_GT(std::get<ui::shape::LineSegment>(edges[i]->shape).width,
                  std::get<ui::shape::LineSegment>(helper[i]->shape).width);
    }

    // The 3D view's ground is dark already.
    IdSource ids(3);
    ASSERT_TRUE(enter_spatial_view(lit.state, lit.scene.projects, lit.id, ids));
    lit.state.spatial.helpers_visible = true;
    Scene shown = lit.scene;
    shown.projects[lit.id].camera_3d = lit.state.spatial_view->camera;
    CanvasFrameOutput spatial;
    draw_canvas_overlay(lit.state, lit.input, shown, lit.inputs, spatial);
    const auto [no_edges, drawn] = strokes(spatial);
    EXPECT_THAT(drawn, testing::SizeIs(5));
    EXPECT_THAT(no_edges, testing::IsEmpty());
}

TEST(SpatialOverlay, ASelectedLightsLabelReadsOnAPlateThatKeepsOffItsGizmo) {
    LitProject lit(Light3d{.name = "Key", .kind = LightKind3d::Spot, .position = {700, 200, 0}, .range = 500});
    lit.state.selected_marker = SelectedMarker{lit.id, lit.light};
    const Position at = lit.on_screen({700, 200, 0});
    const auto label = [&](std::string_view text) { return plate_under(lit.draw().overlay.primitives, text); };
    const std::string text = "Key · Range 500 · Intensity 1000";

    // Without a gizmo, right of the icon.
    lit.state.spatial.gizmo_mode = editor_core::SpatialGizmoMode::Select;
    const auto [alone, none] = label(text);
    EXPECT_THAT(none, testing::IsEmpty());
    EXPECT_NEAR((alone.y0 + alone.y1) / 2, at.y, 1e-3);
    EXPECT_GT(alone.x0, at.x + 13) << "clear of the icon's rays";

    // The translate gizmo's X axis runs right of the light, its Y axis down, its Z axis up and right.
    lit.inputs.primary_editable = true;
    lit.state.spatial.gizmo_mode = editor_core::SpatialGizmoMode::Translate;
    const auto [plate, axes] = label(text);
    ASSERT_EQ(axes.size(), 3u);
    for (const ui::UiRect& axis : axes) EXPECT_TRUE(apart(axis, plate)) << "an axis runs through the label";
    EXPECT_GT(plate.x0, at.x);
}

TEST(SpatialOverlay, ALoopPassingBehindTheCameraIsNotClosedAcrossTheGap) {
    // A light's range ring around the camera, seen from its side: corner 2 lies behind the camera.
    const Project project = camera_project(1000, 600);
    const std::vector<Vector3> loop{{300, 360, 0}, {700, 360, 0}, {700, 360, 1500}, {700, 360, 900}, {300, 360, 900}};
    const CanvasView view{{500, 300}, 0.5f};
    const Position centre{500, 300};
    ui::DrawList list;
    push_projected_polyline(list, project, loop, 1, {1, 1, 1, 1}, {0, 0, 1000, 600}, centre, view);

    const auto on_screen = [&](std::size_t corner) {
        const auto point = frame_point_to_screen(project, *project_point_3d(project, loop[corner]), view, centre);
        return std::pair{point.x, point.y};
    };
    using Ends = std::pair<std::pair<float, float>, std::pair<float, float>>;
    std::vector<Ends> drawn;
    for (const auto& primitive : list.primitives) {
        const auto& segment = std::get<ui::shape::LineSegment>(std::get<ui::ShapePrimitive>(primitive).shape);
        drawn.push_back({{segment.from.x, segment.from.y}, {segment.to.x, segment.to.y}});
    }
    EXPECT_THAT(drawn, testing::ElementsAre(Ends{on_screen(0), on_screen(1)}, Ends{on_screen(3), on_screen(4)},
                                            Ends{on_screen(4), on_screen(0)}))
        << "corners 1 and 3 stay apart";

    ui::DrawList whole;
    push_projected_polyline(whole, project, std::span(loop).first(2), 1, {1, 1, 1, 1}, {0, 0, 1000, 600}, centre, view);
    EXPECT_EQ(whole.primitives.size(), 2u) << "a loop of two points is drawn there and back";
}

} // namespace
} // namespace corvane::editor_canvas
