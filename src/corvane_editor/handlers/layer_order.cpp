#include "corvane_editor/handlers/layer_order.hpp"

#include "corvane_document/fragment/fragment_import.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/selection_fragment.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::editor {

using namespace document;
using intent::LayerOrderDirection;

namespace {

/// The selected layers and the list they share, in a project that still exists.
struct SiblingSelection {
    SelectionFragment selection;
    NodeParent parent;
};

std::optional<SiblingSelection> sibling_selection(EditContext& edit) {
    auto selection = selection_fragment(edit.app, edit.projected_scene());
    const Project* project = selection ? edit.projected_project(selection->project) : nullptr;
    if (!project) return std::nullopt;
    const auto parent = common_parent(*project, selection->roots);
    if (!parent || is_linked_instance_list(*project, *parent)) return std::nullopt;
    return SiblingSelection{std::move(*selection), *parent};
}

void set_every_z_to_zero(Project& project) {
    for (Entity& entity : project.entities.values()) entity.z = 0;
}

} // namespace

void move_in_layer_order(std::vector<HierarchyNode>& siblings, const std::vector<HierarchyNode>& selected,
                         LayerOrderDirection direction) {
    const std::unordered_set<HierarchyNode> chosen(selected.begin(), selected.end());
    const auto is_chosen = [&](HierarchyNode node) { return chosen.contains(node); };
    switch (direction) {
    case LayerOrderDirection::Forward:
        for (std::size_t i = siblings.size(); i-- > 1;) {
            if (is_chosen(siblings[i - 1]) && !is_chosen(siblings[i])) std::swap(siblings[i - 1], siblings[i]);
        }
        break;
    case LayerOrderDirection::Backward:
        for (std::size_t i = 1; i < siblings.size(); ++i) {
            if (is_chosen(siblings[i]) && !is_chosen(siblings[i - 1])) std::swap(siblings[i - 1], siblings[i]);
        }
        break;
    case LayerOrderDirection::Front: std::ranges::stable_partition(siblings, std::not_fn(is_chosen)); break;
    case LayerOrderDirection::Back: std::ranges::stable_partition(siblings, is_chosen); break;
    }
}

void handle(const intent::MoveSelectionInLayerOrder& intent, EditContext& edit) {
    const auto siblings = sibling_selection(edit);
    if (!siblings) return;
    const SelectionFragment& selection = siblings->selection;
    if (any_node_locked(*edit.projected_project(selection.project), selection.roots)) return;
    // Recorded even when the order stays: the paint keys are cleared so that the tree order alone decides.
    rework_project(
        edit, selection.project,
        [&](Project& copy) {
            set_every_z_to_zero(copy);
            std::vector<HierarchyNode>* list = find_children(copy, siblings->parent);
            if (!list) return false;
            move_in_layer_order(*list, selection.roots, intent.direction);
            return true;
        },
        EmptyStep::Record);
}

void handle(const intent::DuplicateSelection&, EditContext& edit) {
    const auto siblings = sibling_selection(edit);
    if (!siblings) return;
    const SelectionFragment& selection = siblings->selection;
    const Project& project = *edit.projected_project(selection.project);
    // Locked layers may be duplicated, but nothing may be added to a locked group.
    if (siblings->parent && is_node_locked(project, *siblings->parent)) return;
    std::size_t index = 0;
    for (const HierarchyNode root : selection.roots)
        index = std::max(index, locate_hierarchy_node(project, root)->index + 1);
    std::vector<HierarchyNode> copies;
    const ReworkOutcome outcome = rework_project(edit, selection.project, [&](Project& copy) {
        const auto imported =
            import_document_fragment(copy, selection.fragment, {siblings->parent, index}, edit.app.environment.ids);
        if (!imported) return false;
        copies = imported->roots;
        return true;
    });
    if (outcome == ReworkOutcome::Recorded) select_nodes(edit.app, selection.project, copies);
}

void handle(const intent::DeleteSelection&, EditContext& edit) {
    const editor_core::SelectionItem primary = editor_core::primary_item(edit.app.selection);
    if (const auto* project = std::get_if<ProjectID>(&primary)) {
        if (!edit.projected_project(*project)) return;
        edit.record_separate(RemoveProject{*project});
        edit.app.selection.clear();
        return;
    }
    const auto selection = selection_fragment(edit.app, edit.projected_scene());
    if (!selection) return;
    const Project& project = *edit.projected_project(selection->project);
    // An instance goes whole, with its root group; its layers cannot go one by one.
    if (any_node_locked(project, selection->roots) || any_inside_linked_instance(project, selection->roots)) return;
    const ReworkOutcome outcome = rework_project(edit, selection->project, [&](Project& copy) {
        remove_nodes_from_project(copy, selection->roots);
        return true;
    });
    if (outcome == ReworkOutcome::Recorded) edit.app.selection.clear();
}

} // namespace corvane::editor
