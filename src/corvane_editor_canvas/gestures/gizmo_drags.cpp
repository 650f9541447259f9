#include "corvane_editor_canvas/gestures/gizmo_drags.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float angle_step = std::numbers::pi_v<float> / 12;
constexpr float scale_per_point = 0.012f;
constexpr float max_depth = 100000;

/// The pointer's travel along the pressed axis, and what it means for each kind of handle.
struct AxisDrag {
    const GizmoAxis& axis;
    float along = 0; ///< Screen points along the axis.
    float angle = 0; ///< Radians about the gizmo's centre.

    AxisDrag(const GizmoPress& gizmo, Position pointer, bool shift) : axis(gizmo.geometry.axes[gizmo.handle.axis % 3]) {
        along = (pointer.x - gizmo.press.x) * axis.direction.x + (pointer.y - gizmo.press.y) * axis.direction.y;
        const Position c = axis.start;
        angle = std::atan2(pointer.y - c.y, pointer.x - c.x) - std::atan2(gizmo.press.y - c.y, gizmo.press.x - c.x);
        while (angle > std::numbers::pi_v<float>) angle -= 2 * std::numbers::pi_v<float>;
        while (angle < -std::numbers::pi_v<float>) angle += 2 * std::numbers::pi_v<float>;
        if (shift) angle = std::round(angle / angle_step) * angle_step;
    }
    float amount() const { return axis.units_per_pixel * along; }
    float factor() const { return std::clamp(std::exp(along * scale_per_point), 0.01f, 100.0f); }
};

Vector3 about_x(Vector3 v, float t) {
    return {v.x, std::cos(t) * v.y - std::sin(t) * v.z, std::sin(t) * v.y + std::cos(t) * v.z};
}
Vector3 about_y(Vector3 v, float t) {
    return {std::cos(t) * v.x + std::sin(t) * v.z, v.y, std::cos(t) * v.z - std::sin(t) * v.x};
}
Vector3 about_z(Vector3 v, float t) {
    return {std::cos(t) * v.x - std::sin(t) * v.y, std::sin(t) * v.x + std::cos(t) * v.y, v.z};
}

/// Ry · Rx · Rz of the orientation applied to `v`.
Vector3 orient(const Orientation& o, Vector3 v) {
    return about_y(about_x(about_z(v, o.rotation), to_radians(o.rotation_x)), to_radians(o.rotation_y));
}

/// Which records a gizmo drag writes, decided by its press alone so that every move writes the same kind.
enum class GizmoWrites { Transform, State, Both };
GizmoWrites gizmo_writes(const GizmoPress& gizmo) {
    const Vector3 d = gizmo.geometry.axes[gizmo.handle.axis % 3].world_direction;
    switch (gizmo.handle.kind) {
    case GizmoHandleKind::Rotate: return GizmoWrites::Both;
    case GizmoHandleKind::Scale: return gizmo.handle.axis == 2 ? GizmoWrites::State : GizmoWrites::Transform;
    default:
        if (d.z == 0) return GizmoWrites::Transform;
        return d.x == 0 && d.y == 0 ? GizmoWrites::State : GizmoWrites::Both;
    }
}

} // namespace

Orientation rotate_entity_orientation(Orientation o, Vector3 axis, float angle) {
    const Vector3 right = rotate_vector_about_axis(orient(o, {1, 0, 0}), axis, angle);
    const Vector3 up = rotate_vector_about_axis(orient(o, {0, 1, 0}), axis, angle);
    const Vector3 forward = rotate_vector_about_axis(orient(o, {0, 0, 1}), axis, angle);
    Orientation out;
    const float tilt = std::asin(-std::clamp(forward.y, -1.0f, 1.0f));
    out.rotation_x = to_degrees(tilt);
    if (std::abs(std::cos(tilt)) > 1e-5f) {
        out.rotation_y = to_degrees(std::atan2(forward.x, forward.z));
        out.rotation = std::atan2(right.y, up.y);
    } else {
        out.rotation = 0;
        out.rotation_y = to_degrees(std::atan2(-right.z, right.x));
    }
    return out;
}

void update_entity_gizmo(const EntityGizmo& drag, const CanvasInput& input, CanvasChanges& changes, Position pointer) {
    const Project* project = input.scene->projects.find(drag.project);
    if (!project || !project->entities.find(drag.entity)) return;
    const AxisDrag move(drag.gizmo, pointer, input.modifiers().shift);
    Transform transform = drag.transform;
    Entity3d state = drag.state;
    switch (drag.gizmo.handle.kind) {
    case GizmoHandleKind::Translate: {
        const Vector3 d = move.axis.world_direction;
        transform.position = {drag.transform.position.x + d.x * move.amount(),
                              drag.transform.position.y + d.y * move.amount()};
        state.position_z = std::clamp(drag.state.position_z + d.z * move.amount(), -max_depth, max_depth);
        break;
    }
    case GizmoHandleKind::Rotate: {
        const Orientation turned =
            rotate_entity_orientation({drag.transform.rotation, drag.state.rotation_x, drag.state.rotation_y},
                                      move.axis.world_direction, move.angle);
        transform.rotation = turned.rotation;
        state.rotation_x = turned.rotation_x;
        state.rotation_y = turned.rotation_y;
        break;
    }
    case GizmoHandleKind::Scale:
        if (drag.gizmo.handle.axis == 0) transform.scale_x = std::max(drag.transform.scale_x * move.factor(), 0.001f);
        if (drag.gizmo.handle.axis == 1) transform.scale_y = std::max(drag.transform.scale_y * move.factor(), 0.001f);
        if (drag.gizmo.handle.axis == 2)
            state.extrusion_depth =
                std::clamp(move.factor() * std::max(drag.state.extrusion_depth, 20.0f), 0.0f, max_depth);
        break;
    case GizmoHandleKind::None: return;
    }
    // Every move writes the whole result, back at the press values too, so that the drag ends where the pointer
    // does. A result in both the transform and the 3D state travels as one replacement of the project: the history
    // merges only a run of one kind of edit, and the drag must stay one undo step.
    switch (gizmo_writes(drag.gizmo)) {
    case GizmoWrites::Transform: changes.entity_transforms.push_back({drag.project, drag.entity, transform}); break;
    case GizmoWrites::State: changes.entity_3d_states.push_back({drag.project, drag.entity, state}); break;
    case GizmoWrites::Both: {
        // Built from the document's project: the one shown in the 3D view lacks whatever is not in 3D.
        const Project* stored = input.document_scene().projects.find(drag.project);
        if (!stored || !stored->entities.find(drag.entity)) return;
        Project replaced = *stored;
        replaced.entities.find(drag.entity)->transform = transform;
        if (Entity3d* current = replaced.entities_3d.find(drag.entity))
            *current = state;
        else
            replaced.entities_3d.insert(drag.entity, state);
        changes.project_replacements.push_back({drag.project, std::move(replaced)});
        break;
    }
    }
}

void update_light_gizmo(const LightGizmo& drag, const CanvasInput& input, CanvasChanges& changes, Position pointer) {
    const AxisDrag move(drag.gizmo, pointer, input.modifiers().shift);
    Light3d light = drag.value;
    switch (drag.gizmo.handle.kind) {
    case GizmoHandleKind::Translate:
        light.position = drag.value.position + move.axis.world_direction * move.amount();
        break;
    case GizmoHandleKind::Rotate: {
        if (light.kind != LightKind3d::Directional && light.kind != LightKind3d::Spot) return;
        const Vector3 d = rotate_vector_about_axis(drag.value.direction, move.axis.world_direction, move.angle);
        if (usable_length(length(d))) light.direction = d / length(d);
        break;
    }
    case GizmoHandleKind::Scale: light.range = std::clamp(move.factor() * drag.value.range, 1.0f, 1000000.0f); break;
    case GizmoHandleKind::None: return;
    }
    if (validate_light_3d(light)) changes.light_updates.push_back({drag.project, drag.light, light});
}

void update_camera_gizmo(const CameraGizmo& drag, const CanvasInput& input, CanvasChanges& changes, Position pointer) {
    const AxisDrag move(drag.gizmo, pointer, input.modifiers().shift);
    Camera3d camera = drag.camera;
    const Vector3 offset = drag.camera.position - drag.camera.target;
    switch (drag.gizmo.handle.kind) {
    case GizmoHandleKind::Translate:
        camera.position = drag.camera.position + move.axis.world_direction * move.amount();
        break;
    case GizmoHandleKind::Rotate:
        camera.position = drag.camera.target + rotate_vector_about_axis(offset, move.axis.world_direction, move.angle);
        break;
    case GizmoHandleKind::Scale: camera.position = drag.camera.target + offset * move.factor(); break;
    case GizmoHandleKind::None: return;
    }
    if (validate_camera_3d(camera)) changes.camera_updates.push_back({drag.project, camera});
}

void update_camera_target(const CameraTargetMove& drag, float zoom, CanvasChanges& changes, Position pointer) {
    Camera3d camera = drag.camera;
    const float scale = std::max(zoom, 0.001f);
    camera.target.x = drag.camera.target.x + (pointer.x - drag.press.x) / scale;
    camera.target.y = drag.camera.target.y + (pointer.y - drag.press.y) / scale;
    if (validate_camera_3d(camera)) changes.camera_updates.push_back({drag.project, camera});
}

void update_spatial_camera(const SpatialCameraDrag& drag, CanvasState& state, Position pointer) {
    if (!state.spatial_view || state.spatial_view->project != drag.project) return;
    const float dx = pointer.x - drag.press.x, dy = pointer.y - drag.press.y;
    const Camera3d moved = drag.pan ? pan_camera(drag.camera, dx, dy) : orbit_camera(drag.camera, dx, dy);
    if (validate_camera_3d(moved)) store_spatial_camera(state, moved);
}

} // namespace corvane::editor_canvas
