#include "corvane_editor/canvas/canvas_interaction.hpp"

#include "corvane_editor_canvas/canvas_interaction.hpp"

namespace corvane::editor {

using namespace document;

editor_canvas::CanvasChanges finish_canvas_interaction(EditorApplication& app, const Scene& scene) {
    // A text whose entity is gone, or is no longer text, has nothing to commit to.
    if (const auto& text_edit = app.canvas.text_edit) {
        const Project* project = scene.projects.find(text_edit->project);
        const Entity* entity = project ? project->entities.find(text_edit->entity) : nullptr;
        if (!entity || !entity->text()) app.canvas.text_edit.reset();
    }
    return editor_canvas::finish_canvas_interaction(app.canvas);
}

std::vector<history::HistoryCommand> canvas_changes_to_operations(const editor_canvas::CanvasChanges& changes) {
    return editor_canvas::canvas_changes_to_operations(changes);
}

void finish_canvas_gesture(EditContext& edit) {
    if (!edit.app.canvas.gesture && !edit.app.canvas.text_edit) return;
    const editor_canvas::CanvasChanges changes = finish_canvas_interaction(edit.app, edit.projected_scene());
    for (history::HistoryCommand& command : editor_canvas::canvas_changes_to_operations(changes))
        edit.commands.push_back(std::move(command));
}

} // namespace corvane::editor
