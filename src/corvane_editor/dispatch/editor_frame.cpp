#include "corvane_editor/dispatch/editor_frame.hpp"

#include "corvane_editor/operations/imports.hpp"

namespace corvane::editor {

void begin_editor_frame(EditorApplication& app) {
    // A canvas drag is one undo step however long the pointer rests with the button held: its group stays open
    // until the drag ends and commits it.
    const auto& gesture = app.canvas.gesture;
    if (gesture && editor_canvas::gesture_needs_commit(*gesture)) return;
    history::commit_expired_groups(app.document, app.now(), app.environment.ids);
}

namespace {

/// An undo or redo shows what it changed: the one project whose content it changed comes into view when the canvas
/// shows too little of it, as what lands in a project does. A step across several projects leaves the view alone.
void bring_stepped_project_into_view(EditorApplication& app, const history::ProjectGenerations& before) {
    std::optional<document::ProjectID> changed;
    for (const auto& [id, generation] : app.document.generations.by_project) {
        if (before.of(id) == generation || !app.scene().projects.contains(id)) continue;
        if (changed) return;
        changed = id;
    }
    if (changed) bring_project_into_view(app, *changed);
}

} // namespace

void apply_frame_commands(EditorApplication& app, FrameCommands commands) {
    for (history::HistoryCommand& command : commands) {
        const bool steps =
            std::holds_alternative<history::Undo>(command) || std::holds_alternative<history::Redo>(command);
        const history::ProjectGenerations before = steps ? app.document.generations : history::ProjectGenerations{};
        apply_history_command(app, std::move(command));
        if (steps) bring_stepped_project_into_view(app, before);
    }
    insert_generated_project(app);
    if (auto item = std::exchange(app.pending_selection, std::nullopt)) {
        // Choosing what to select stops a composition that plays, as a choice on the canvas does.
        if (!std::holds_alternative<std::monostate>(*item)) app.playback.composition_preview.reset();
        app.selection.clear();
        editor_core::select_item(app.selection, *item);
    }
}

void apply_history_command(EditorApplication& app, history::HistoryCommand command) {
    history::apply_history_command(app.document, std::move(command), app.now(), app.environment.ids);
}

void reset_history_for_document(EditorApplication& app, document::Scene scene) {
    history::reset_history_for_document(app.document, std::move(scene));
    app.selection.clear();
}

} // namespace corvane::editor
