#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

#include <optional>

// Drawing new paths with the pen, and deleting the selected node or handle of an existing path.

namespace corvane::editor_canvas {

inline constexpr float pen_close_distance = 8; ///< Screen points from the first node.

/// A left press of the pen tool inside the canvas.
void pen_press(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, document::Position pointer);

/// Ends the path in progress. Two nodes or more become a new selected path entity; fewer are dropped.
void finish_pen_path(CanvasState& state, const CanvasInput& input, bool closed, CanvasChanges& changes);

/// Backspace or Delete with a path node selected. A path left without a segment is deleted with its entity.
void delete_selected_path_node(CanvasState& state, const CanvasInput& input, CanvasChanges& changes);

std::optional<document::PathGeometry> path_geometry_of(const document::ProjectMap& projects,
                                                       document::ProjectID project, document::EntityID entity);

void remove_subpath(document::PathGeometry& path, std::size_t index);

} // namespace corvane::editor_canvas
