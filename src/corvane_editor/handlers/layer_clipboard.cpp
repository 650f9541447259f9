#include "corvane_editor/handlers/layer_clipboard.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/selection_fragment.hpp"

namespace corvane::editor {

using namespace document;

// Locked layers can be copied, only not cut.
void handle(const intent::CopySelection&, EditContext& edit) {
    const auto selection = selection_fragment(edit.app, edit.projected_scene());
    if (!selection) return;
    auto text = export_fragment_json(selection->fragment);
    if (!text) return;
    edit.queue(effect::CopyText{std::move(*text)});
}

void handle(const intent::CutSelection&, EditContext& edit) {
    const auto selection = selection_fragment(edit.app, edit.projected_scene());
    if (!selection) return;
    const Project& project = *edit.projected_project(selection->project);
    if (any_node_locked(project, selection->roots) || any_inside_linked_instance(project, selection->roots)) return;
    auto text = export_fragment_json(selection->fragment);
    if (!text) return;
    // Nothing reaches the clipboard unless the layers can go, so a refused cut leaves no trace.
    const ReworkOutcome outcome = rework_project(edit, selection->project, [&](Project& copy) {
        remove_nodes_from_project(copy, selection->roots);
        return true;
    });
    if (outcome != ReworkOutcome::Recorded) return;
    edit.queue(effect::CopyText{std::move(*text)});
    edit.app.selection.clear();
}

} // namespace corvane::editor
