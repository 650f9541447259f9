#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_geometry.hpp"
#include "corvane_editor_core/arrangement/arrangement.hpp"
#include "corvane_ui/input/input_event.hpp"

#include <cstdint>
#include <variant>
#include <vector>

// The pointer gestures of the canvas. Each keeps what it recorded at the press; every pointer move recomputes the
// result from that and the pointer, so nothing accumulates and moving back gives the press values again. Points
// named `press` are screen points; positions are in the space of the node they belong to.

namespace corvane::editor_canvas {

/// 0 to 7 clockwise from the top-left corner: corners even, edge midpoints odd. The anchor is (handle + 4) mod 8.
using ResizeHandle = std::uint8_t;

inline constexpr ResizeHandle opposite_handle(ResizeHandle handle) { return (handle + 4) % 8; }

/// The handle's point of a box: its corners and edge midpoints, clockwise from the top-left.
document::Position handle_point(const LocalBox& box, ResizeHandle handle);

/// The items of one project that a selection gesture moves, scales or turns together.
using SelectionTransformSet = editor_core::ArrangementTargets;

struct ViewPan {
    ui::PointerButtonKind button = ui::PointerButtonKind::Left;
    std::uint16_t code = 0;
    document::Position last_pointer;
};
struct ProjectMove {
    document::ProjectID project;
    document::Position press, origin;
};
struct CompositionReorder {
    std::vector<document::ProjectID> order; ///< At the press.
    std::vector<document::ProjectID> preview;
    std::vector<ScreenRect> slots; ///< One per member of `order`.
    document::ProjectID dragged;
    document::Position last_pointer;
    document::Position grab_offset; ///< From the dragged frame's top-left corner to the press.
    double last_animation_time = 0;
    /// Where each member shows while the drag lasts, easing towards its slot in `preview`.
    std::vector<std::pair<document::ProjectID, ScreenRect>> display;
};
struct CompositionMove {
    document::ProjectID head;
    document::Position press, origin;
    bool moved = false;
};
struct ProjectResize {
    document::ProjectID project;
    document::Frame frame;
    ResizeHandle handle = 0;
};
struct MarkMove {
    document::MarkID mark;
    document::Position press, position;
};
/// Moves the entity's world position and carries it back through `parent`, so that it follows the pointer also
/// inside scaled or turned groups.
struct EntityMove {
    document::ProjectID project;
    document::EntityID entity;
    document::Position press;
    document::Position position; ///< In the world, at the press.
    document::Transform parent;
};
struct GroupMove {
    document::ProjectID project;
    document::GroupID group;
    document::Position press, position;
    document::Transform parent; ///< The groups above it, composed.
};
struct SelectionMove {
    SelectionTransformSet set;
    document::Position press;
};
struct SelectionScale {
    SelectionTransformSet set;
    document::Position pivot; ///< Project space.
    float press_distance = 1;
    ResizeHandle handle = 0;
};
struct SelectionRotate {
    SelectionTransformSet set;
    document::Position pivot; ///< Project space.
    float press_angle = 0;    ///< Radians.
};
/// The resize gestures work on the entity's world transform and carry results back through `parent`.
struct ImageResize {
    document::ProjectID project;
    document::EntityID entity;
    document::Transform transform, parent;                  ///< Its own, and the groups above it composed.
    document::Position local_anchor, anchor, screen_anchor; ///< The anchor in local units, project space, on screen.
    float press_distance = 1;                               ///< Screen points from the pressed handle to the anchor.
    ResizeHandle handle = 0;
};
struct ShapeResize {
    document::ProjectID project;
    document::EntityID entity;
    document::ShapeGeometry geometry;
    LocalBox bounds;
    document::Position anchor; ///< Project space.
    document::Transform transform, parent;
    ResizeHandle handle = 0;
};
struct TextBoxResize {
    document::ProjectID project;
    document::EntityID entity;
    document::Size size;
    document::Position anchor; ///< Project space.
    document::Transform transform, parent;
    ResizeHandle handle = 0;
};
struct PenHandleDrag {
    std::size_t node = 0;
};

enum class PathNodePart : std::uint8_t { Anchor, InHandle, OutHandle, None };

struct PathNodeDrag {
    document::PathGeometry path; ///< At the press.
    document::ProjectID project;
    document::EntityID entity;
    std::size_t contour = 0, node = 0;
    document::Position grab; ///< Entity-local.
    PathNodePart part = PathNodePart::Anchor;
};

/// Turns or pans the 3D view's own camera with the middle button.
struct SpatialCameraDrag {
    document::ProjectID project;
    document::Position press;
    document::Camera3d camera; ///< At the press.
    bool pan = false;          ///< Shift was held at the press.
};
/// The recorded gizmo, the pressed handle and the pointer at the press, shared by the three gizmo drags.
struct GizmoPress {
    GizmoGeometry geometry;
    GizmoHandle handle;
    document::Position press;
};
struct EntityGizmo {
    document::ProjectID project;
    document::EntityID entity;
    document::Entity3d state; ///< At the press.
    document::Transform transform;
    GizmoPress gizmo;
};
struct LightGizmo {
    document::ProjectID project;
    document::LightID light;
    document::Light3d value; ///< At the press.
    GizmoPress gizmo;
};
struct CameraGizmo {
    document::ProjectID project;
    document::Camera3d camera; ///< At the press: the project's, or in its 3D view the saved one.
    GizmoPress gizmo;
};
struct CameraTargetMove {
    document::ProjectID project;
    document::Position press;
    document::Camera3d camera;
};

using CanvasGesture =
    std::variant<ViewPan, SpatialCameraDrag, ProjectMove, CompositionReorder, CompositionMove, ProjectResize, MarkMove,
                 EntityMove, EntityGizmo, LightGizmo, CameraGizmo, CameraTargetMove, GroupMove, SelectionMove,
                 SelectionScale, SelectionRotate, ImageResize, ShapeResize, TextBoxResize, PenHandleDrag, PathNodeDrag>;

/// Ending these records nothing: they change a view or a path not yet in the document.
bool gesture_needs_commit(const CanvasGesture& gesture);

} // namespace corvane::editor_canvas
