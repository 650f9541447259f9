#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"

#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;
using editor_core::SpatialGizmoMode;

constexpr float marker_margin = 24;

bool holds_3d_entity(const Project& project) { return !project.entities_3d.empty(); }

std::optional<Entity> placed_entity(const Project& project, EntityID id) {
    const Entity* entity = project.entities.find(id);
    const auto world = entity ? node_world_transform(project, id) : std::nullopt;
    if (!world) return std::nullopt;
    Entity placed = *entity;
    placed.transform = *world;
    return placed;
}

std::optional<CanvasGesture> project_gizmo(const CanvasState& state, ProjectID id, const Project& project,
                                           Position pointer, Position centre) {
    const SpatialGizmoMode mode = state.spatial.gizmo_mode;
    const bool local = state.spatial.local_space;
    if (const auto& picked = state.selected_marker; picked && picked->project == id)
        if (const auto* light_id = std::get_if<LightID>(&picked->marker))
            if (const Light3d* light = project.lights_3d.find(*light_id); light && light_has_gizmo(*light, mode)) {
                if (const auto geometry = build_gizmo_geometry(project, light->position,
                                                               light_gizmo_basis(*light, local), state.view, centre)) {
                    const GizmoHandle handle = hit_test_gizmo(*geometry, mode, pointer);
                    if (handle.kind != GizmoHandleKind::None)
                        return LightGizmo{id, *light_id, *light, {*geometry, handle, pointer}};
                }
            }
    const Camera3d& camera = marker_camera(state, id, project);
    std::optional<GizmoGeometry> geometry;
    if (state.spatial_view && state.spatial_view->project == id) {
        const bool camera_picked = state.selected_marker && state.selected_marker->project == id &&
                                   std::holds_alternative<SpatialCameraMarker>(state.selected_marker->marker);
        if (!camera_picked) return std::nullopt;
        geometry =
            build_gizmo_geometry(project, camera.position,
                                 direction_aligned_basis(camera.target - camera.position, local), state.view, centre);
        if (!geometry) return std::nullopt;
    } else {
        const Position at = camera_widget_position(project_screen_rect(project, state.view, centre));
        geometry = build_camera_widget_gizmo(at.x, at.y, camera_widget_units_per_pixel(project.frame));
    }
    const GizmoHandle handle = hit_test_gizmo(*geometry, mode, pointer);
    if (handle.kind == GizmoHandleKind::None) return std::nullopt;
    return CameraGizmo{id, camera, {*geometry, handle, pointer}};
}

} // namespace

std::optional<Position> project_3d_to_screen(const Project& project, Vector3 point, const CanvasView& view,
                                             Position canvas_centre) {
    const auto projected = project_point_3d(project, point);
    if (!projected) return std::nullopt;
    return view.to_screen({projected->x + project.frame.min.x, projected->y + project.frame.min.y}, canvas_centre);
}

std::optional<GizmoTarget> gizmo_target(const ProjectMap& projects, const SelectionItem& item) {
    if (const auto* id = std::get_if<ProjectID>(&item)) {
        const Project* project = projects.find(*id);
        if (project && project->camera_3d.enabled && holds_3d_entity(*project)) return GizmoTarget{*id, project};
        return std::nullopt;
    }
    const auto* layer = std::get_if<LayerItem>(&item);
    if (!layer || !layer->node.is_entity()) return std::nullopt;
    const Project* project = projects.find(layer->project);
    if (!project || !project->camera_3d.enabled || !project->entities_3d.find(*layer->node.entity()))
        return std::nullopt;
    return GizmoTarget{layer->project, project};
}

bool light_has_gizmo(const Light3d& light, SpatialGizmoMode mode) {
    if (light.kind == LightKind3d::Ambient) return false;
    if (mode == SpatialGizmoMode::Rotate)
        return light.kind == LightKind3d::Directional || light.kind == LightKind3d::Spot;
    return !(mode == SpatialGizmoMode::Scale && light.kind == LightKind3d::Directional);
}

const Camera3d& marker_camera(const CanvasState& state, ProjectID id, const Project& project) {
    if (state.spatial_view && state.spatial_view->project == id) return state.spatial_view->saved_camera;
    return project.camera_3d;
}

Position light_marker_position(const Project& project, const Light3d& light, std::size_t index, const ScreenRect& frame,
                               const CanvasView& view, Position canvas_centre) {
    if (light.kind != LightKind3d::Ambient)
        if (const auto at = project_3d_to_screen(project, light.position, view, canvas_centre);
            at && at->x >= frame.min_x - marker_margin && at->x <= frame.max_x + marker_margin &&
            at->y >= frame.min_y - marker_margin && at->y <= frame.max_y + marker_margin)
            return *at;
    return {frame.min_x + 18 + 24 * static_cast<float>(index), frame.min_y + 54};
}

std::optional<CanvasGesture> start_gizmo_gesture(const CanvasState& state, const ProjectMap& projects,
                                                 const SelectionItem& primary, Position pointer, Position centre) {
    if (const auto* id = std::get_if<ProjectID>(&primary)) {
        const Project* project = projects.find(*id);
        if (!project || !holds_3d_entity(*project) || !project->camera_3d.enabled) return std::nullopt;
        return project_gizmo(state, *id, *project, pointer, centre);
    }
    const auto* layer = std::get_if<LayerItem>(&primary);
    if (!layer || !layer->node.is_entity()) return std::nullopt;
    const Project* project = projects.find(layer->project);
    const EntityID entity_id = *layer->node.entity();
    const Entity3d* state_3d = project ? project->entities_3d.find(entity_id) : nullptr;
    if (!state_3d || !project->camera_3d.enabled) return std::nullopt;
    const auto placed = placed_entity(*project, entity_id);
    if (!placed) return std::nullopt;
    const auto geometry = build_gizmo_geometry(
        *project, entity_gizmo_centre(*placed, *state_3d),
        entity_gizmo_basis(placed->transform, *state_3d, state.spatial.local_space), state.view, centre);
    if (!geometry) return std::nullopt;
    const GizmoHandle handle = hit_test_gizmo(*geometry, state.spatial.gizmo_mode, pointer);
    if (handle.kind == GizmoHandleKind::None) return std::nullopt;
    return EntityGizmo{layer->project,
                       entity_id,
                       *state_3d,
                       project->entities.find(entity_id)->transform,
                       {*geometry, handle, pointer}};
}

} // namespace corvane::editor_canvas
