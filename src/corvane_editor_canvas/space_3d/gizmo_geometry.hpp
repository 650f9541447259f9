#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_core/modes.hpp"

#include <array>
#include <cstdint>
#include <vector>

// The three-axis gizmos that move, turn and scale 3D objects on the canvas: where their handles lie on screen and
// which one a press hits. Laid out once at the press; a drag projects the pointer onto the recorded screen axes.

namespace corvane::editor_canvas {

/// Three axis vectors, one per column.
using GizmoBasis = std::array<document::Vector3, 3>;

struct GizmoAxis {
    document::Position start, end; ///< Screen points: the centre, and the handle at the axis's end.
    document::Position direction;  ///< Unit, on screen.
    float units_per_pixel = 1;     ///< World units along the axis per screen point.
    document::Vector3 world_direction;
    bool operator==(const GizmoAxis&) const = default;
};

struct GizmoGeometry {
    std::array<std::vector<document::Position>, 3> rings; ///< Of X (in the plane of Y and Z), Y and Z.
    std::array<GizmoAxis, 3> axes;
    bool operator==(const GizmoGeometry&) const = default;
};

enum class GizmoHandleKind : std::uint8_t { Translate, Rotate, Scale, None };

struct GizmoHandle {
    GizmoHandleKind kind = GizmoHandleKind::None;
    std::uint8_t axis = 0; ///< X 0, Y 1, Z 2.
    bool operator==(const GizmoHandle&) const = default;
};

inline constexpr GizmoBasis identity_basis{document::Vector3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

/// Through the project's camera; none when the centre does not project.
std::optional<GizmoGeometry> build_gizmo_geometry(const document::Project& project, document::Vector3 centre,
                                                  const GizmoBasis& basis, const CanvasView& view,
                                                  document::Position canvas_centre);
/// The fixed widget of a project's camera, drawn at a screen point and not projected.
GizmoGeometry build_camera_widget_gizmo(float x, float y, float units_per_pixel);
GizmoHandle hit_test_gizmo(const GizmoGeometry& geometry, editor_core::SpatialGizmoMode mode,
                           document::Position pointer);

/// Looking along `direction` in local space; the scene's axes otherwise.
GizmoBasis direction_aligned_basis(document::Vector3 direction, bool local);
GizmoBasis light_gizmo_basis(const document::Light3d& light, bool local);
/// The entity's own axes in local space: its 3D tilts after its 2D turn.
GizmoBasis entity_gizmo_basis(const document::Transform& transform, const document::Entity3d& state, bool local);
/// The centre of the entity's content box in project space at its depth; a mesh's origin.
document::Vector3 entity_gizmo_centre(const document::Entity& entity, const document::Entity3d& state);

/// Where the camera widget sits: near the top-right corner of the project's frame on screen.
document::Position camera_widget_position(const ScreenRect& frame);
/// World units per screen point of the camera widget.
float camera_widget_units_per_pixel(const document::Frame& frame);

} // namespace corvane::editor_canvas
