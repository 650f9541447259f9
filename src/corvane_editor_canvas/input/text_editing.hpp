#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

#include <string>

// Editing a text entity in place on the canvas, with an input method's composition kept out of the stored text.

namespace corvane::editor_canvas {

inline constexpr float max_text_box = 16384;

/// Opens an edit of the entity's text with the caret nearest to `local_point` (entity-local units).
void start_text_edit(CanvasState& state, const CanvasInput& input, document::ProjectID project,
                     document::EntityID entity, const document::TextEntity& text, document::Position local_point);

/// Offers one event to the active edit; true when it was taken. `swallow_line_break` lives for one frame: an Enter
/// is followed by the same line break as text, which must not be typed twice.
bool text_edit_event(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, const ui::InputEvent& event,
                     bool& swallow_line_break);

/// Records the changed text, if it changed, and closes the edit.
void end_text_edit_with_commit(CanvasState& state, CanvasChanges& changes);

/// A text whose sizing follows its content takes the laid-out size, each side 1 to `max_text_box`.
void fit_box_to_layout(document::TextEntity& text, const text_layout::TextLayout& layout);

/// "\r\n" and "\r" become "\n"; a single-line text turns line breaks into spaces.
std::string normalise_line_endings(std::string_view text, bool single_line);

} // namespace corvane::editor_canvas
