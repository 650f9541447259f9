#include "corvane_editor/handlers/grouping.hpp"

#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/selection_fragment.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::string_view new_group_name = "Group";

bool* find_node_visible(Project& project, HierarchyNode node) {
    if (const auto entity = node.entity()) {
        Entity* record = project.entities.find(*entity);
        return record ? &record->visible : nullptr;
    }
    Group* record = project.groups.find(*node.group());
    return record ? &record->visible : nullptr;
}

/// Bakes the group's placement and visibility into each child that exists.
void release_children(Project& project, const Group& group) {
    for (const HierarchyNode child : group.children) {
        Transform* transform = find_node_transform(project, child);
        if (!transform) continue;
        *transform = compose_transforms(group.transform, *transform);
        *find_node_visible(project, child) = *find_node_visible(project, child) && group.visible;
    }
}

/// A copy of the clip for `target`, with ids of its own throughout. Tracks of the group's masks stay behind: the
/// masks go with the group.
AnimationClip clip_for_child(const AnimationClip& clip, HierarchyNode target, IdSource& ids) {
    AnimationClip copy = clip;
    copy.target = target;
    std::erase_if(copy.tracks, [](const PropertyTrack& track) { return track.property.kind == PropertyKind::Mask; });
    for (PropertyTrack& track : copy.tracks) {
        track.id = ids.next<TrackID>();
        for (Keyframe& keyframe : track.keyframes) keyframe.id = ids.next<KeyframeID>();
    }
    return copy;
}

/// Every clip of the group becomes one clip per child, in its place.
void hand_clips_to_children(Project& project, GroupID id, const Group& group, IdSource& ids) {
    const HierarchyNode node = id;
    if (std::ranges::none_of(project.timeline->clips.values(),
                             [&](const AnimationClip& clip) { return clip.target == node; }))
        return;
    ClipMap rebuilt;
    for (const auto& [clip_id, clip] : project.timeline->clips) {
        if (clip.target != node) {
            rebuilt.insert(clip_id, clip);
            continue;
        }
        for (const HierarchyNode child : group.children)
            rebuilt.insert(ids.next<ClipID>(), clip_for_child(clip, child, ids));
    }
    project.timeline.edit().clips = std::move(rebuilt);
}

/// Puts the group's children in its place. A group in no list is left alone.
void ungroup(Project& project, GroupID id, IdSource& ids, std::vector<HierarchyNode>& released) {
    const auto location = locate_hierarchy_node(project, id);
    if (!location) return;
    const Group group = project.groups.at(id);
    release_children(project, group);
    std::vector<HierarchyNode>& list = *find_children(project, location->parent);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(location->index));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(location->index), group.children.begin(),
                group.children.end());
    released.insert(released.end(), group.children.begin(), group.children.end());
    project.groups.erase(id);
    hand_clips_to_children(project, id, group, ids);
    // An instance whose root group is dissolved becomes ordinary content.
    if (std::ranges::any_of(project.component_instances->values(),
                            [&](const ComponentInstance& instance) { return instance.root_group == id; }))
        project.component_instances.edit().erase_if([&](const auto& entry) { return entry.second.root_group == id; });
}

} // namespace

void handle(const intent::GroupSelection&, EditContext& edit) {
    const auto selection = selection_fragment(edit.app, edit.projected_scene());
    const Project* project = selection ? edit.projected_project(selection->project) : nullptr;
    if (!project || any_node_locked(*project, selection->roots)) return;
    const auto parent = common_parent(*project, selection->roots);
    if (!parent || is_linked_instance_list(*project, *parent)) return;
    std::size_t index = find_children(*project, *parent)->size();
    for (const HierarchyNode root : selection->roots)
        index = std::min(index, locate_hierarchy_node(*project, root)->index);

    const GroupID id = edit.new_id<GroupID>();
    Group group{.name = edit.app.program_names(new_group_name), .children = selection->roots};
    const ReworkOutcome outcome = rework_project(edit, selection->project, [&](Project& copy) {
        // Adding to the group map moves the groups, so the parent's list is looked up after.
        copy.groups.insert(id, std::move(group));
        std::vector<HierarchyNode>& list = *find_children(copy, *parent);
        const std::unordered_set<HierarchyNode> roots(selection->roots.begin(), selection->roots.end());
        std::erase_if(list, [&](HierarchyNode node) { return roots.contains(node); });
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), id);
        return true;
    });
    if (outcome == ReworkOutcome::Recorded) select_only(edit.app, editor_core::LayerItem{selection->project, id});
}

void handle(const intent::UngroupSelection&, EditContext& edit) {
    const auto selection = selection_fragment(edit.app, edit.projected_scene());
    const Project* project = selection ? edit.projected_project(selection->project) : nullptr;
    if (!project || !std::ranges::all_of(selection->roots, &HierarchyNode::is_group)) return;
    // An instance's root may be dissolved, which ends the instance; a group inside one may not.
    if (any_node_locked(*project, selection->roots) || any_inside_linked_instance(*project, selection->roots)) return;
    std::vector<HierarchyNode> released;
    const ReworkOutcome outcome = rework_project(edit, selection->project, [&](Project& copy) {
        for (const HierarchyNode root : selection->roots)
            ungroup(copy, *root.group(), edit.app.environment.ids, released);
        return true;
    });
    if (outcome == ReworkOutcome::Recorded) select_nodes(edit.app, selection->project, released);
}

void handle(const intent::CreateComponentGroup& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project) return;
    NodeParent parent;
    if (intent.parent) {
        parent = intent::parse_reference<GroupID>(*intent.parent);
        if (!parent || !project->groups.contains(*parent) || is_linked_instance_list(*project, *parent)) return;
    }
    const std::size_t index = find_children(*project, parent)->size();
    const GroupID group = edit.new_id<GroupID>();
    SceneOperation add = EditProject{*id, AddGroup{group, edit.app.program_names(new_group_name), parent, index}};
    if (!invert_scene_operation(edit.projected_scene(), add)) return;
    edit.record_separate(std::move(add));
    select_only(edit.app, editor_core::LayerItem{*id, group});
}

} // namespace corvane::editor
