#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor_canvas/canvas_changes.hpp"

#include <vector>

namespace corvane::editor {

/// Ends the gesture and the on-canvas text editing. An edited text counts as a change only when it differs from the
/// content it started with; `scene` is where the text entity is read.
editor_canvas::CanvasChanges finish_canvas_interaction(EditorApplication& app, const document::Scene& scene);

/// The commands that record the changes, in the canvas's order.
std::vector<history::HistoryCommand> canvas_changes_to_operations(const editor_canvas::CanvasChanges& changes);

/// Records whatever the canvas was in the middle of, before a handler replaces, saves or imports into the document,
/// switches the mode or hands control to the shell.
void finish_canvas_gesture(EditContext& edit);

} // namespace corvane::editor
