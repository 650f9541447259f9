#include "corvane_editor/handlers/scene_tree.hpp"

#include "corvane_document/project/tree_editing.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/selection_fragment.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor {

using namespace document;
using intent::ComponentTreeItemKind;
using intent::DropPlacement;

namespace {

struct MoveDestination {
    NodeParent list;
    std::size_t index = 0;
    bool relative = false; ///< The index was taken from a sibling's place, not from the end of a list.
};

std::optional<MoveDestination> beside(const Project& project, HierarchyNode target, bool after) {
    const auto location = locate_hierarchy_node(project, target);
    if (!location) return std::nullopt;
    return MoveDestination{location->parent, location->index + (after ? 1 : 0), true};
}

std::optional<MoveDestination> resolve_destination(const Project& project, ProjectID own,
                                                   const intent::ComponentTreeItem& target, DropPlacement placement) {
    if (target.kind == ComponentTreeItemKind::Project) {
        if (placement != DropPlacement::Inside || parse_project_reference(target.id) != own) return std::nullopt;
        return MoveDestination{std::nullopt, project.hierarchy.size(), false};
    }
    const auto node = resolve_tree_item(project, target);
    if (!node) return std::nullopt;
    // Dropping onto an entity puts the layer above it, as "after" does.
    if (node->is_entity()) return beside(project, *node, placement != DropPlacement::Before);
    if (placement == DropPlacement::Inside)
        return MoveDestination{*node->group(), project.groups.at(*node->group()).children.size(), false};
    return beside(project, *node, placement == DropPlacement::After);
}

/// Removing the node from in front of its destination shifts the destination down by one.
std::size_t adjusted_index(const MoveDestination& destination, const NodeLocation& current) {
    const bool shifts = destination.relative && current.parent == destination.list && current.index < destination.index;
    return shifts ? destination.index - 1 : destination.index;
}

struct TreeRow {
    ProjectID project;
    HierarchyNode node;
};

std::optional<TreeRow> resolve_row(EditContext& edit, std::string_view project_reference,
                                   const intent::ComponentTreeItem& item) {
    const auto id = parse_project_reference(project_reference);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    const auto node = project ? resolve_tree_item(*project, item) : std::nullopt;
    if (!node) return std::nullopt;
    return TreeRow{*id, *node};
}

/// Moves one root of a multi-item move in `project`; false ends the whole move.
bool move_root(Project& project, ProjectID id, HierarchyNode root, const intent::MoveComponentTreeItems& intent) {
    const auto destination = resolve_destination(project, id, intent.target, intent.placement);
    if (!destination || !can_place_node(project, root, destination->list)) return false;
    if (is_inside_linked_instance(project, root) || is_linked_instance_list(project, destination->list)) return false;
    const auto current = locate_hierarchy_node(project, root);
    if (!current) return false;
    const std::size_t index = adjusted_index(*destination, *current);
    detach_node(project, root);
    return insert_node(project, root, destination->list, index);
}

} // namespace

std::optional<HierarchyNode> resolve_tree_item(const Project& project, const intent::ComponentTreeItem& item) {
    switch (item.kind) {
    case ComponentTreeItemKind::Project: return std::nullopt;
    case ComponentTreeItemKind::Group: {
        const auto group = intent::parse_reference<GroupID>(item.id);
        if (!group || !project.groups.contains(*group)) return std::nullopt;
        return *group;
    }
    case ComponentTreeItemKind::Entity: {
        const auto entity = intent::parse_reference<EntityID>(item.id);
        if (!entity || !project.entities.contains(*entity)) return std::nullopt;
        return *entity;
    }
    }
    return std::nullopt;
}

void handle(const intent::MoveComponentTreeItem& intent, EditContext& edit) {
    const auto row = resolve_row(edit, intent.project, intent.item);
    if (!row) return;
    const Project& project = *edit.projected_project(row->project);
    const auto destination = resolve_destination(project, row->project, intent.target, intent.placement);
    const auto current = locate_hierarchy_node(project, row->node);
    if (!destination || !current) return;
    // Only an instance's definition may rearrange its layers.
    if (is_inside_linked_instance(project, row->node) || is_linked_instance_list(project, destination->list)) return;
    const std::size_t index = adjusted_index(*destination, *current);
    if (current->parent == destination->list && current->index == index) return;
    edit.record_separate(EditProject{row->project, MoveNode{row->node, destination->list, index}});
}

void handle(const intent::MoveComponentTreeItems& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project) return;
    std::vector<HierarchyNode> items;
    for (const intent::ComponentTreeItem& item : intent.items)
        if (const auto node = resolve_tree_item(*project, item)) items.push_back(*node);
    const auto fragment = build_selection_fragment(*project, items);
    if (!fragment) return;
    std::vector<HierarchyNode> roots = fragment->roots;
    if (any_node_locked(*project, roots)) return;
    // Each root goes right behind the target in turn, so the last one placed ends up first.
    if (intent.placement == DropPlacement::After) std::ranges::reverse(roots);
    rework_project(edit, *id, [&](Project& copy) {
        return std::ranges::all_of(roots, [&](HierarchyNode root) { return move_root(copy, *id, root, intent); });
    });
}

void handle(const intent::RenameComponentTreeItem& intent, EditContext& edit) {
    const auto row = resolve_row(edit, intent.project, intent.item);
    if (!row || is_node_locked(*edit.projected_project(row->project), row->node)) return;
    if (const auto group = row->node.group())
        edit.record_separate(EditProject{row->project, RenameGroup{*group, intent.name}});
    else
        edit.record_separate(EditProject{row->project, RenameEntity{*row->node.entity(), intent.name}});
}

// Hiding and locking are accepted on locked layers, so that a locked layer can be unlocked.
void handle(const intent::SetComponentTreeItemVisibility& intent, EditContext& edit) {
    const auto row = resolve_row(edit, intent.project, intent.item);
    if (!row) return;
    if (const auto group = row->node.group())
        edit.record_separate(EditProject{row->project, SetGroupVisible{*group, intent.visible}});
    else
        edit.record_separate(EditProject{row->project, SetEntityVisible{*row->node.entity(), intent.visible}});
}

void handle(const intent::SetComponentTreeItemLocked& intent, EditContext& edit) {
    const auto row = resolve_row(edit, intent.project, intent.item);
    if (!row) return;
    if (const auto group = row->node.group())
        edit.record_separate(EditProject{row->project, SetGroupLocked{*group, intent.locked}});
    else
        edit.record_separate(EditProject{row->project, SetEntityLocked{*row->node.entity(), intent.locked}});
}

} // namespace corvane::editor
