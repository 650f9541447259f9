#include "corvane_editor/handlers/selection_fragment.hpp"

#include "corvane_document/fragment/fragment_selection.hpp"

#include <algorithm>
#include <ranges>
#include <unordered_set>

namespace corvane::editor {

using namespace document;

namespace {

struct RemovedIds {
    std::unordered_set<EntityID> entities;
    std::unordered_set<GroupID> groups;

    bool contains(HierarchyNode node) const {
        return node.is_entity() ? entities.contains(*node.entity()) : groups.contains(*node.group());
    }
};

/// The nodes and everything below them. A group met twice is not entered again, so cycles end.
RemovedIds collect_removed_ids(const Project& project, std::span<const HierarchyNode> nodes) {
    RemovedIds ids;
    std::vector<HierarchyNode> pending(nodes.rbegin(), nodes.rend());
    while (!pending.empty()) {
        const HierarchyNode node = pending.back();
        pending.pop_back();
        if (const auto entity = node.entity()) {
            ids.entities.insert(*entity);
            continue;
        }
        if (!ids.groups.insert(*node.group()).second) continue;
        if (const Group* group = project.groups.find(*node.group()))
            pending.insert(pending.end(), group->children.rbegin(), group->children.rend());
    }
    return ids;
}

} // namespace

FragmentResult<DocumentFragment> build_selection_fragment(const Project& project,
                                                          std::span<const HierarchyNode> nodes) {
    if (nodes.empty()) return fail(FragmentError{FragmentError::Kind::EmptySelection});
    for (const HierarchyNode node : nodes) {
        if (!project_contains_node(project, node))
            return fail(FragmentError{.kind = FragmentError::Kind::MissingSelection, .node = node});
    }
    const std::unordered_set<HierarchyNode> requested(nodes.begin(), nodes.end());
    std::unordered_set<HierarchyNode> covered;
    std::vector<HierarchyNode> roots;
    for (const HierarchyNode node : ordered_hierarchy_nodes(project)) {
        if (!requested.contains(node) || covered.contains(node)) continue;
        roots.push_back(node);
        CORVANE_TRY(validate_group_hierarchy(project, node, covered));
    }
    return fragment_from_roots(project, roots);
}

std::optional<SelectionFragment> selection_fragment(const EditorApplication& app, const Scene& scene) {
    const auto layers = editor_core::selection_items_in_one_project(app.selection);
    const Project* project = layers ? scene.projects.find(layers->project) : nullptr;
    if (!project) return std::nullopt;
    auto fragment = build_selection_fragment(*project, layers->nodes);
    if (!fragment) return std::nullopt;
    std::vector<HierarchyNode> roots = fragment->roots;
    return SelectionFragment{std::move(*fragment), layers->project, std::move(roots)};
}

std::optional<NodeParent> common_parent(const Project& project, std::span<const HierarchyNode> roots) {
    std::optional<NodeParent> shared;
    for (const HierarchyNode root : roots) {
        const auto location = locate_hierarchy_node(project, root);
        if (!location || (shared && *shared != location->parent)) return std::nullopt;
        shared = location->parent;
    }
    return shared;
}

bool is_inside_linked_instance(const Project& project, HierarchyNode node) {
    if (project.component_instances->empty()) return false;
    const auto roots =
        std::views::values(*project.component_instances) | std::views::transform(&ComponentInstance::root_group);
    const std::unordered_set<GroupID> instance_roots(roots.begin(), roots.end());
    return std::ranges::any_of(ancestry_of(project, node).groups,
                               [&](GroupID group) { return instance_roots.contains(group); });
}

bool is_linked_instance_list(const Project& project, NodeParent list) {
    if (!list) return false;
    const bool is_root =
        std::ranges::any_of(project.component_instances->values(),
                            [&](const ComponentInstance& instance) { return instance.root_group == *list; });
    return is_root || is_inside_linked_instance(project, *list);
}

bool any_inside_linked_instance(const Project& project, std::span<const HierarchyNode> nodes) {
    return std::ranges::any_of(nodes, [&](HierarchyNode node) { return is_inside_linked_instance(project, node); });
}

bool any_node_locked(const Project& project, std::span<const HierarchyNode> nodes) {
    const ParentIndex parents(project);
    return std::ranges::any_of(nodes, [&](HierarchyNode node) { return is_node_locked(project, parents, node); });
}

void remove_nodes_from_project(Project& project, std::span<const HierarchyNode> nodes) {
    const RemovedIds removed = collect_removed_ids(project, nodes);
    const auto is_removed = [&](HierarchyNode node) { return removed.contains(node); };
    std::erase_if(project.hierarchy, is_removed);
    for (Group& group : project.groups.values()) std::erase_if(group.children, is_removed);
    if (std::ranges::any_of(project.timeline->clips.values(),
                            [&](const AnimationClip& clip) { return removed.contains(clip.target); }))
        project.timeline.edit().clips.erase_if(
            [&](const auto& entry) { return removed.contains(entry.second.target); });
    project.entities.erase_if([&](const auto& entry) { return removed.entities.contains(entry.first); });
    project.groups.erase_if([&](const auto& entry) { return removed.groups.contains(entry.first); });
    // The model refuses a project whose 3D states, media tracks or instances point at records that are gone.
    project.entities_3d.erase_if([&](const auto& entry) { return removed.entities.contains(entry.first); });
    project.media_tracks.erase_if(
        [&](const auto& entry) { return entry.second.entity && removed.entities.contains(*entry.second.entity); });
    if (std::ranges::any_of(project.component_instances->values(), [&](const ComponentInstance& instance) {
            return removed.groups.contains(instance.root_group);
        }))
        project.component_instances.edit().erase_if(
            [&](const auto& entry) { return removed.groups.contains(entry.second.root_group); });
}

void select_nodes(EditorApplication& app, ProjectID project, std::span<const HierarchyNode> nodes) {
    app.selection.clear();
    for (const HierarchyNode node : nodes)
        editor_core::select_item(app.selection, editor_core::LayerItem{project, node});
}

} // namespace corvane::editor
