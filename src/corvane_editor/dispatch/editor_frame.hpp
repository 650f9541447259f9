#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

namespace corvane::editor {

/// The history's step at the very start of every frame, before input and intents.
void begin_editor_frame(EditorApplication& app);

/// Applies the frame's commands in order once its last intent is handled, then takes up a pending selection.
void apply_frame_commands(EditorApplication& app, FrameCommands commands);

/// Applies one command at once, for the work that the shell does outside the frame's intents.
void apply_history_command(EditorApplication& app, history::HistoryCommand command);

/// Installs another document's scene with an empty history and an empty selection.
void reset_history_for_document(EditorApplication& app, document::Scene scene);

} // namespace corvane::editor
