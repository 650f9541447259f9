#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

// What a pointer move does to the gestures that edit 3D: the gizmos of an entity, a light and a project's camera,
// the camera's target marker, and the 3D view's own camera. Each starts again from its press.

namespace corvane::editor_canvas {

void update_entity_gizmo(const EntityGizmo& drag, const CanvasInput& input, CanvasChanges& changes,
                         document::Position pointer);
void update_light_gizmo(const LightGizmo& drag, const CanvasInput& input, CanvasChanges& changes,
                        document::Position pointer);
void update_camera_gizmo(const CameraGizmo& drag, const CanvasInput& input, CanvasChanges& changes,
                         document::Position pointer);
void update_camera_target(const CameraTargetMove& drag, float zoom, CanvasChanges& changes, document::Position pointer);
void update_spatial_camera(const SpatialCameraDrag& drag, CanvasState& state, document::Position pointer);

/// Turns the orientation R = Ry(rotation_y) · Rx(rotation_x) · Rz(rotation) about a world axis. Tilts in degrees,
/// the turn in radians; at gimbal lock the turn folds into rotation_y.
struct Orientation {
    float rotation = 0, rotation_x = 0, rotation_y = 0;
};
Orientation rotate_entity_orientation(Orientation orientation, document::Vector3 axis, float angle);

} // namespace corvane::editor_canvas
