#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

// The canvas's input step: this frame's events, in order, become changes of the canvas state and requests in
// `changes`. The document itself is never touched.

namespace corvane::editor_canvas {

inline constexpr float wheel_zoom_rate = 0.002f; ///< Per wheel pixel.
inline constexpr float path_node_tolerance = 8;

void canvas_pointer(CanvasState& state, const CanvasInput& input, CanvasChanges& changes);

/// A press near a node or handle of the primary path entity; true when the press was taken. Starts a node drag when
/// the entity may be edited.
bool pick_path_node_part(CanvasState& state, const CanvasInput& input, document::Position pointer);

/// The select tool's left press inside the canvas.
void select_press(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, document::Position point);

} // namespace corvane::editor_canvas
