#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

#include <vector>

namespace corvane::editor {

/// What an ended canvas interaction changed, in order.
struct CanvasOutcome {
    std::vector<document::SceneOperation> changes;
};

/// Ends the gesture and the on-canvas text editing. An edited text counts as a change only when it differs from the
/// content it started with. `scene` is where the text entity is read.
CanvasOutcome finish_canvas_interaction(EditorApplication& app, const document::Scene& scene);

/// The commands that record the outcome: one `Record` per change.
std::vector<history::HistoryCommand> canvas_changes_to_operations(CanvasOutcome outcome);

/// Records whatever the canvas was in the middle of, before a handler replaces, saves or imports into the document,
/// switches the mode or hands control to the shell.
void finish_canvas_gesture(EditContext& edit);

} // namespace corvane::editor
