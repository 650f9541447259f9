#include "corvane_editor/handlers/layer_selection.hpp"

#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/scene_tree.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

namespace corvane::editor {

using namespace document;

void handle(const intent::SelectComponentGroup& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto group = intent::parse_reference<GroupID>(intent.group);
    const Project* project = id ? edit.app.scene().projects.find(*id) : nullptr;
    if (!project || !group || !project->groups.contains(*group)) return;
    edit.app.spatial_selection = {};
    edit.app.playback.composition_preview.reset();
    select_only(edit.app, editor_core::LayerItem{*id, *group});
    bring_project_into_view(edit.app, *id);
}

void handle(const intent::ToggleComponentSelection& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const Project* project = id ? edit.app.scene().projects.find(*id) : nullptr;
    const auto node = project ? resolve_tree_item(*project, intent.item) : std::nullopt;
    if (!node) return;
    edit.app.playback.composition_preview.reset();
    const editor_core::LayerItem item{*id, *node};
    editor_core::toggle_selection_item(edit.app.selection, item);
    if (editor_core::primary_item(edit.app.selection) == editor_core::SelectionItem(item))
        bring_project_into_view(edit.app, *id);
}

} // namespace corvane::editor
