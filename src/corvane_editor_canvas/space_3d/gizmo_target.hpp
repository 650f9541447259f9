#pragma once

#include "corvane_editor_canvas/canvas_state.hpp"

#include <optional>

// Which 3D object the gizmo of the primary item belongs to, what a press on it starts, and where the markers of a
// project's lights and camera lie on screen.

namespace corvane::editor_canvas {

struct GizmoTarget {
    document::ProjectID id;
    const document::Project* project;
};

/// A project with an enabled camera and something in 3D, or a 3D entity under an enabled camera.
std::optional<GizmoTarget> gizmo_target(const document::ProjectMap& projects, const editor_core::SelectionItem& item);

/// The gizmo of the selected light, of the project's camera or of the primary 3D entity, when the press hits one
/// of its handles.
std::optional<CanvasGesture> start_gizmo_gesture(const CanvasState& state, const document::ProjectMap& projects,
                                                 const editor_core::SelectionItem& primary, document::Position pointer,
                                                 document::Position canvas_centre);

/// The camera the gizmo and markers of a project use: its own, or in its 3D view the saved one.
const document::Camera3d& marker_camera(const CanvasState& state, document::ProjectID id,
                                        const document::Project& project);

/// Where a light's icon sits: at its projection near the frame, else in a row along the frame's top.
document::Position light_marker_position(const document::Project& project, const document::Light3d& light,
                                         std::size_t index, const ScreenRect& frame, const CanvasView& view,
                                         document::Position canvas_centre);

/// A light's gizmo exists in this mode: never for ambient lights, in rotate mode only for lights with a direction,
/// and not for a directional light in scale mode.
bool light_has_gizmo(const document::Light3d& light, editor_core::SpatialGizmoMode mode);

/// A project point in 3D on screen, through the project's camera.
std::optional<document::Position> project_3d_to_screen(const document::Project& project, document::Vector3 point,
                                                       const CanvasView& view, document::Position canvas_centre);

} // namespace corvane::editor_canvas
