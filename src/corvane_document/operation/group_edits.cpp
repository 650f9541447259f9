#include "corvane_document/operation/group_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/project/hierarchy.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::document {
namespace {

using Plan = EditPlan<GroupEdit>;
using enum SceneOperationError::Kind;

// Exchanging an edit's values with the group's both applies the edit and turns it into its inverse.
void exchange(Group& group, RenameGroup& edit) { std::swap(group.name, edit.name); }
void exchange(Group& group, SetGroupVisible& edit) { std::swap(group.visible, edit.visible); }
void exchange(Group& group, SetGroupLocked& edit) { std::swap(group.locked, edit.locked); }
void exchange(Group& group, SetGroupTransform& edit) { std::swap(group.transform, edit.transform); }
void exchange(Group& group, SetGroupClip& edit) { std::swap(group.clip, edit.clip); }
void exchange(Group& group, SetGroupMasks& edit) { std::swap(group.masks, edit.masks); }

SceneResult<void> check(const Project&, const auto&) { return {}; }

SceneResult<void> check(const Project&, const SetGroupTransform& edit) {
    return refuse_unless(is_finite(edit.transform), InvalidGeometry);
}

SceneResult<void> check(const Project&, const SetGroupClip& edit) {
    return refuse_unless(!edit.clip || validate_group_clip(*edit.clip), InvalidGroupClip);
}

SceneResult<void> check(const Project& project, const SetGroupMasks& edit) {
    return refuse_unless(validate_group_mask_list(project.groups, edit.id, edit.masks), InvalidGroupMasks);
}

template <class Kind>
Plan plan(const Project& project, Kind edit) {
    CORVANE_TRY(check(project, edit));
    if (!project.groups.contains(edit.id)) return NoChange{};
    Group current = project.groups.at(edit.id);
    exchange(current, edit);
    return edit;
}

template <class Kind>
void commit(Project& project, Kind& edit) {
    exchange(project.groups.at(edit.id), edit);
}

bool check_transform_targets(const Project& project, const std::vector<NodeTransform>& transforms) {
    std::unordered_set<HierarchyNode> listed;
    return std::ranges::all_of(transforms, [&](const NodeTransform& entry) {
        return project_contains_node(project, entry.node) && listed.insert(entry.node).second;
    });
}

Plan plan(const Project& project, SetNodeTransforms edit) {
    if (!check_transform_targets(project, edit.transforms)) return NoChange{};
    for (auto& [transform, node] : edit.transforms) {
        if (!is_finite(transform)) return refuse(InvalidGeometry);
        transform = *find_node_transform(project, node);
    }
    return edit;
}

void commit(Project& project, SetNodeTransforms& edit) {
    for (const auto& [transform, node] : edit.transforms) *find_node_transform(project, node) = transform;
}

} // namespace

EditPlan<GroupEdit> plan_edit(const Project& project, const GroupEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, GroupEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
