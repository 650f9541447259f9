#include "corvane_editor/canvas/canvas_interaction.hpp"

namespace corvane::editor {
namespace {

using namespace document;

std::optional<SceneOperation> text_commit(const editor_canvas::CanvasTextEdit& text_edit, const Scene& scene) {
    if (text_edit.text == text_edit.original) return std::nullopt;
    const Project* project = scene.projects.find(text_edit.project);
    const Entity* entity = project ? project->entities.find(text_edit.entity) : nullptr;
    const TextEntity* text = entity ? entity->text() : nullptr;
    if (!text) return std::nullopt;
    TextEntity edited = *text;
    edited.content = text_edit.text;
    return EditProject{text_edit.project, ReplaceText{text_edit.entity, std::move(edited)}};
}

} // namespace

CanvasOutcome finish_canvas_interaction(EditorApplication& app, const Scene& scene) {
    CanvasOutcome outcome;
    if (auto gesture = std::exchange(app.canvas.gesture, std::nullopt)) outcome.changes = std::move(gesture->changes);
    if (const auto text_edit = std::exchange(app.canvas.text_edit, std::nullopt)) {
        if (auto commit = text_commit(*text_edit, scene)) outcome.changes.push_back(std::move(*commit));
    }
    return outcome;
}

std::vector<history::HistoryCommand> canvas_changes_to_operations(CanvasOutcome outcome) {
    std::vector<history::HistoryCommand> commands;
    for (SceneOperation& change : outcome.changes) commands.push_back(history::Record{std::move(change)});
    return commands;
}

void finish_canvas_gesture(EditContext& edit) {
    if (!edit.app.canvas.gesture && !edit.app.canvas.text_edit) return;
    CanvasOutcome outcome = finish_canvas_interaction(edit.app, edit.projected_scene());
    for (history::HistoryCommand& command : canvas_changes_to_operations(std::move(outcome)))
        edit.commands.push_back(std::move(command));
}

} // namespace corvane::editor
