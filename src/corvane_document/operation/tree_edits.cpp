#include "corvane_document/operation/tree_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_document/project/tree_editing.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

using Plan = EditPlan<TreeEdit>;
using enum SceneOperationError::Kind;

SceneResult<void> require_valid_entity(const Entity& entity) {
    if (!validate_entity_paint_and_effects(entity)) return refuse(InvalidPaint);
    if (!validate_entity_kind_content(entity)) return refuse(InvalidStroke);
    if (!validate_entity_geometry(entity)) return refuse(InvalidGeometry);
    return {};
}

/// The way back for a node that leaves `origin`. No tree edit lists a node twice or closes a cycle, so none can
/// rebuild a tree that came from a file with either.
Plan returning(const Project& project, HierarchyNode node, const NodeLocation& origin, TreeEdit inverse) {
    if (has_repeated_nodes(project) || !can_place_node(project, node, origin.parent)) return RestoreProject{};
    return inverse;
}

/// A file may list a node whose record is missing; a new record under that id would appear there, or twice.
bool is_taken(const Project& project, EntityID id) {
    return project.entities.contains(id) || locate_hierarchy_node(project, id);
}

Plan plan(const Project& project, const AddEntity& edit) {
    CORVANE_TRY(require_valid_entity(edit.entity));
    if (is_taken(project, edit.id)) return NoChange{};
    return RemoveEntity{edit.id};
}

void commit(Project& project, AddEntity& edit) {
    project.entities.insert(edit.id, std::move(edit.entity));
    project.hierarchy.push_back(edit.id);
    // A copy of an entity brings the ids of its effects. Opening a file would rename them, so it is done here.
    ensure_unique_effect_ids(project.entities);
}

Plan plan(const Project& project, const RemoveEntity& edit) {
    const auto shows_entity = [&](const MediaTrack& track) { return track.entity == edit.id; };
    if (std::ranges::any_of(project.media_tracks.values(), shows_entity)) return refuse(MediaInUse);
    const Entity* entity = project.entities.find(edit.id);
    if (!entity) return NoChange{};
    // Inserting it again would put an entity that the tree left out into the tree.
    const auto origin = locate_hierarchy_node(project, edit.id);
    if (!origin) return RestoreProject{};
    return returning(project, edit.id, *origin,
                     InsertEntity{edit.id, *entity, copy_3d_state(project, edit.id), origin->parent, origin->index});
}

void commit(Project& project, RemoveEntity& edit) {
    detach_node(project, edit.id);
    project.entities.erase(edit.id);
    project.entities_3d.erase(edit.id);
}

Plan plan(const Project& project, const InsertEntity& edit) {
    CORVANE_TRY(require_valid_entity(edit.entity));
    if (is_taken(project, edit.id) || !find_children(project, edit.parent) ||
        !can_carry_3d_state(project, edit.entity, edit.state_3d))
        return NoChange{};
    return RemoveEntity{edit.id};
}

void commit(Project& project, InsertEntity& edit) {
    project.entities.insert(edit.id, std::move(edit.entity));
    if (edit.state_3d) project.entities_3d.insert(edit.id, *edit.state_3d);
    insert_node(project, edit.id, edit.parent, edit.index);
    ensure_unique_effect_ids(project.entities);
}

Plan plan(const Project& project, const AddGroup& edit) {
    const bool is_taken = project.groups.contains(edit.id) || locate_hierarchy_node(project, edit.id);
    if (is_taken || !find_children(project, edit.parent)) return NoChange{};
    return RemoveGroup{edit.id};
}

void commit(Project& project, AddGroup& edit) {
    project.groups.insert(edit.id, Group{.name = std::move(edit.name)});
    insert_node(project, edit.id, edit.parent, edit.index);
}

Plan plan(const Project& project, const RemoveGroup& edit) {
    const Group* group = project.groups.find(edit.id);
    const auto origin = locate_hierarchy_node(project, edit.id);
    if (!group || !origin) return NoChange{};
    return returning(project, edit.id, *origin, InsertGroup{edit.id, *group, origin->parent, origin->index});
}

void commit(Project& project, RemoveGroup& edit) { dissolve_group(project, edit.id); }

/// The children already stand, in order, just where the group goes, which is where dissolving it will leave them.
bool wraps_children_in_place(const Project& project, const InsertGroup& edit) {
    const std::span<const HierarchyNode> siblings = *find_children(project, edit.parent);
    const std::vector<HierarchyNode>& children = edit.group.children;
    if (children.size() > siblings.size()) return false;
    const std::size_t start = std::min(edit.index, siblings.size() - children.size());
    return std::ranges::equal(siblings.subspan(start, children.size()), children) && !has_repeated_nodes(project);
}

Plan plan(const Project& project, const InsertGroup& edit) {
    const Group& group = edit.group;
    if (group.clip && !validate_group_clip(*group.clip)) return refuse(InvalidGroupClip);
    if (!is_finite(group.transform)) return refuse(InvalidGeometry);
    if (!can_insert_group(project, edit.id, group, edit.parent)) return NoChange{};
    if (!validate_group_mask_list(project.groups, edit.id, group.masks)) return refuse(InvalidGroupMasks);
    if (!wraps_children_in_place(project, edit)) return RestoreProject{};
    return RemoveGroup{edit.id};
}

void commit(Project& project, InsertGroup& edit) {
    insert_group_with_children(project, edit.id, std::move(edit.group), edit.parent, edit.index);
}

Plan plan(const Project& project, const MoveNode& edit) {
    const auto origin = locate_hierarchy_node(project, edit.node);
    if (!origin || !can_place_node(project, edit.node, edit.parent)) return NoChange{};
    return returning(project, edit.node, *origin, MoveNode{edit.node, origin->parent, origin->index});
}

void commit(Project& project, MoveNode& edit) { move_node(project, edit.node, edit.parent, edit.index); }

Plan plan(const Project& project, const ReorderNode& edit) {
    const auto origin = locate_hierarchy_node(project, edit.node);
    if (!origin) return NoChange{};
    return returning(project, edit.node, *origin, ReorderNode{edit.node, origin->index});
}

void commit(Project& project, ReorderNode& edit) { reorder_node(project, edit.node, edit.index); }

} // namespace

EditPlan<TreeEdit> plan_edit(const Project& project, const TreeEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, TreeEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
