#pragma once

#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

#include <optional>
#include <vector>

// The small tests a press makes before it starts anything: the buttons and labels above each project frame, mark
// labels, points inside projects and entities, drilling into groups, and double clicks. Points are screen points
// unless said otherwise; projects are tried from the last one down.

namespace corvane::editor_canvas {

inline constexpr double double_click_seconds = 0.4;
inline constexpr float double_click_distance = 5;

/// The project's frame on screen.
ScreenRect project_screen_rect(const document::Project& project, const CanvasView& view, document::Position centre);

std::optional<document::ProjectID> hit_project_label(const CanvasState& state, const CanvasInput& input,
                                                     document::Position point);
std::optional<document::ProjectID> hit_play_button(const CanvasState& state, const CanvasInput& input,
                                                   document::Position point);
std::optional<document::ProjectID> hit_fit_button(const CanvasState& state, const CanvasInput& input,
                                                  document::Position point);
/// Only projects with 3D content have the button.
std::optional<document::ProjectID> hit_3d_button(const CanvasState& state, const CanvasInput& input,
                                                 document::Position point);
/// Only projects that link to no next project have it, beside the frame's right edge.
std::optional<document::ProjectID> hit_plus_button(const CanvasState& state, const CanvasInput& input,
                                                   document::Position point);
/// The grip of a project that belongs to a chain of two or more.
std::optional<document::ProjectID> hit_chain_grip(const CanvasState& state, const CanvasInput& input,
                                                  document::Position point);
/// The button of a gizmo mode (translate, rotate or scale) on the bar at the top-left of a project's frame.
ScreenRect gizmo_mode_button(const ScreenRect& frame, editor_core::SpatialGizmoMode mode);
/// The gizmo mode whose button on the bar of this frame holds the point.
std::optional<editor_core::SpatialGizmoMode> hit_gizmo_mode_button(const ScreenRect& frame, document::Position point);

/// The head of the topmost chain whose label, or whose frame within 6 points of an edge, holds the point.
std::optional<document::ProjectID> hit_composition_frame(const CanvasState& state, const CanvasInput& input,
                                                         document::Position point);
/// `point` in canvas units.
std::optional<document::MarkID> hit_mark_label(const document::Scene& scene, document::Position point);

/// Inside the 3D view's inset, while the view is open and its project exists.
bool spatial_inset_contains(const CanvasState& state, const CanvasInput& input, document::Position point);

/// The project-space point under a screen point inside the canvas.
std::optional<document::Position> pointer_to_project_point(const CanvasState& state, const CanvasInput& input,
                                                           document::ProjectID project, document::Position point);
/// The entity-local point under a screen point, when the entity's content holds it.
std::optional<document::Position> entity_point_under_pointer(const CanvasState& state, const CanvasInput& input,
                                                             document::ProjectID project, document::EntityID entity,
                                                             document::Position point);

/// The groups around a node, outermost first; ends on cyclic data.
std::vector<document::GroupID> ancestor_groups_of_node(const document::Project& project, document::HierarchyNode node);
/// Keeps the entered groups while they lead towards `entity`; otherwise starts over in its project.
void update_drill_down(CanvasState& state, document::ProjectID project_id, const document::Project& project,
                       document::EntityID entity);
/// The outermost group not yet entered, or the entity itself.
editor_core::SelectionItem drill_down_target(const CanvasState& state, document::ProjectID project_id,
                                             const document::Project& project, document::EntityID entity);
bool is_double_click(const CanvasState& state, const editor_core::SelectionItem& item, document::Position point,
                     double time);
/// Some item is blocked by the editor or locked.
bool selection_item_blocked(const CanvasInput& input, const std::vector<editor_core::SelectionItem>& items);
bool selection_contains_item(const CanvasInput& input, const editor_core::SelectionItem& item);
/// Not blocked by the editor and not locked.
bool item_may_be_edited(const CanvasInput& input, const editor_core::SelectionItem& item);

} // namespace corvane::editor_canvas
