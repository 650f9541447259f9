#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"

namespace corvane::editor {

/// The history's step at the very start of every frame, before input and intents.
void begin_editor_frame(EditorApplication& app);

/// Applies the frame's commands in order once its last intent is handled, then takes up a pending selection.
void apply_frame_commands(EditorApplication& app, FrameCommands commands);

/// Applies one command at once, for the work that the shell does outside the frame's intents.
void apply_history_command(EditorApplication& app, history::HistoryCommand command);

/// `rework_project` applied at once, for the same work. True when it recorded its step or left the project as it
/// was, so that choosing what is already in place is no failure.
template <std::invocable<document::Project&> Rework>
bool rework_project_now(EditorApplication& app, document::ProjectID id, Rework&& rework) {
    FrameCommands commands;
    EditContext edit(app, commands);
    const ReworkOutcome outcome = rework_project(edit, id, rework);
    for (history::HistoryCommand& command : commands) apply_history_command(app, std::move(command));
    return outcome == ReworkOutcome::Recorded || outcome == ReworkOutcome::Unchanged;
}

/// Installs another document's scene with an empty history and an empty selection.
void reset_history_for_document(EditorApplication& app, document::Scene scene);

} // namespace corvane::editor
