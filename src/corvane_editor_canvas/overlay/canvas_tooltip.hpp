#pragma once

#include "corvane_editor_canvas/canvas_frame.hpp"

#include <optional>

// The tooltips of the canvas's own buttons that show only an icon. The window draws them, as it draws those of the
// panels' buttons.

namespace corvane::editor_canvas {

/// What the button does, in a few words.
const char* canvas_button_tooltip(CanvasButton button);

/// Notes which button the pointer is over and since when, forgetting it once the pointer leaves; a press on the
/// button puts its tip away until then. `pointer_free` says the pointer is over the canvas and drags nothing. The
/// tip of the button under the pointer, unless it was pressed.
std::optional<CanvasTooltip> follow_button_hover(CanvasState& state, const CanvasInput& input, bool pointer_free);

} // namespace corvane::editor_canvas
