#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

namespace corvane::editor_canvas {

/// Ends whatever the user is doing on the canvas: commits a changed text edit and closes a drag's edit group, and
/// leaves no gesture, text edit, pen path or guides. The view, the 3D view and the gizmo mode stay.
CanvasChanges finish_canvas_interaction(CanvasState& state);

} // namespace corvane::editor_canvas
