#include "corvane_document/project/hierarchy.hpp"

#include "corvane_document/project/tree_walk.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace corvane::document {
namespace {

std::optional<std::size_t> index_in(const std::vector<HierarchyNode>& nodes, HierarchyNode node) {
    const auto found = std::ranges::find(nodes, node);
    if (found == nodes.end()) return std::nullopt;
    return found - nodes.begin();
}

bool has_own_lock(const Project& project, HierarchyNode node) {
    return node.is_entity() ? project.entities.at(*node.entity()).locked : project.groups.at(*node.group()).locked;
}

bool has_locked_group(const Project& project, const Ancestry& ancestry) {
    return std::ranges::any_of(ancestry.groups, [&](GroupID group) { return has_own_lock(project, group); });
}

} // namespace

bool project_contains_node(const Project& project, HierarchyNode node) {
    return node.is_entity() ? project.entities.contains(*node.entity()) : project.groups.contains(*node.group());
}

const Transform* find_node_transform(const Project& project, HierarchyNode node) {
    if (const auto id = node.entity()) {
        const Entity* entity = project.entities.find(*id);
        return entity ? &entity->transform : nullptr;
    }
    const Group* group = project.groups.find(*node.group());
    return group ? &group->transform : nullptr;
}

Transform* find_node_transform(Project& project, HierarchyNode node) {
    return const_cast<Transform*>(find_node_transform(std::as_const(project), node));
}

const std::vector<HierarchyNode>* find_children(const Project& project, NodeParent parent) {
    if (!parent) return &project.hierarchy;
    const Group* group = project.groups.find(*parent);
    return group ? &group->children : nullptr;
}

std::vector<HierarchyNode>* find_children(Project& project, NodeParent parent) {
    return const_cast<std::vector<HierarchyNode>*>(find_children(std::as_const(project), parent));
}

std::optional<NodeLocation> locate_hierarchy_node(const Project& project, HierarchyNode node) {
    if (const auto index = index_in(project.hierarchy, node)) return NodeLocation{std::nullopt, *index};
    for (const auto& [id, group] : project.groups)
        if (const auto index = index_in(group.children, node)) return NodeLocation{id, *index};
    return std::nullopt;
}

bool is_node_locked(const Project& project, HierarchyNode node) {
    return project_contains_node(project, node) &&
           (has_own_lock(project, node) || has_locked_group(project, ancestry_of(project, node)));
}

bool is_node_locked(const Project& project, const ParentIndex& parents, HierarchyNode node) {
    return project_contains_node(project, node) &&
           (has_own_lock(project, node) || has_locked_group(project, parents.ancestry_of(node)));
}

std::vector<HierarchyNode> collect_subtree_nodes(const Project& project, const std::vector<HierarchyNode>& roots) {
    std::vector<HierarchyNode> nodes;
    TreeWalk(project).collect(roots, nodes);
    return nodes;
}

std::vector<EntityID> collect_group_entities(const Project& project, GroupID group) {
    std::vector<EntityID> entities;
    for (const HierarchyNode node : collect_subtree_nodes(project, {group}))
        if (node.is_entity()) entities.push_back(*node.entity());
    return entities;
}

std::vector<HierarchyNode> ordered_hierarchy_nodes(const Project& project) {
    std::vector<HierarchyNode> nodes;
    nodes.reserve(project.entities.size() + project.groups.size());
    TreeWalk walk(project);
    walk.collect(project.hierarchy, nodes);
    for (const auto& [id, group] : project.groups) {
        if (!walk.meet(id)) continue;
        nodes.push_back(id);
        walk.collect(group.children, nodes);
    }
    for (const EntityID id : project.entities.keys())
        if (walk.meet(id)) nodes.push_back(id);
    return nodes;
}

bool has_repeated_nodes(const Project& project) {
    std::unordered_set<HierarchyNode> listed;
    const auto repeats = [&](HierarchyNode node) { return !listed.insert(node).second; };
    return std::ranges::any_of(project.hierarchy, repeats) ||
           std::ranges::any_of(project.groups.values(),
                               [&](const Group& group) { return std::ranges::any_of(group.children, repeats); });
}

} // namespace corvane::document
