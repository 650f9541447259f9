#include "corvane_document/project/tree_editing.hpp"

#include "corvane_base/invariant.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::document {
namespace {

std::vector<HierarchyNode>& children_of(Project& project, NodeParent parent) {
    std::vector<HierarchyNode>* children = find_children(project, parent);
    invariant(children != nullptr, "validated hierarchy parent");
    return *children;
}

void place(Project& project, HierarchyNode node, NodeParent destination, std::size_t index) {
    std::vector<HierarchyNode>& siblings = children_of(project, destination);
    siblings.insert(siblings.begin() + std::min(index, siblings.size()), node);
}

/// The destination exists and is neither one of `nodes` nor below one of them.
bool is_destination_outside(const Project& project, const std::vector<HierarchyNode>& nodes, NodeParent destination) {
    if (!destination) return true;
    if (!project.groups.contains(*destination)) return false;
    const std::vector<HierarchyNode> inside = collect_subtree_nodes(project, nodes);
    return std::ranges::find(inside, HierarchyNode(*destination)) == inside.end();
}

void detach_all(Project& project, const std::vector<HierarchyNode>& nodes) {
    const std::unordered_set<HierarchyNode> leaving(nodes.begin(), nodes.end());
    const auto is_leaving = [&](HierarchyNode node) { return leaving.contains(node); };
    std::erase_if(project.hierarchy, is_leaving);
    for (Group& group : project.groups.values()) std::erase_if(group.children, is_leaving);
}

} // namespace

bool can_place_node(const Project& project, HierarchyNode node, NodeParent destination) {
    return project_contains_node(project, node) && is_destination_outside(project, {node}, destination);
}

bool insert_node(Project& project, HierarchyNode node, NodeParent destination, std::size_t index) {
    if (!can_place_node(project, node, destination) || locate_hierarchy_node(project, node)) return false;
    place(project, node, destination, index);
    return true;
}

std::optional<NodeLocation> detach_node(Project& project, HierarchyNode node) {
    const auto location = locate_hierarchy_node(project, node);
    if (!location) return std::nullopt;
    std::vector<HierarchyNode>& siblings = children_of(project, location->parent);
    siblings.erase(siblings.begin() + location->index);
    return location;
}

void move_node(Project& project, HierarchyNode node, NodeParent destination, std::size_t index) {
    if (can_place_node(project, node, destination) && detach_node(project, node))
        place(project, node, destination, index);
}

void reorder_node(Project& project, HierarchyNode node, std::size_t index) {
    if (const auto location = detach_node(project, node)) place(project, node, location->parent, index);
}

std::optional<Group> dissolve_group(Project& project, GroupID id) {
    const auto location = detach_node(project, id);
    if (!location) return std::nullopt;
    std::optional<Group> group = project.groups.erase(id);
    // A file can hold a group whose only parent is itself; its children then have no list to go to.
    std::vector<HierarchyNode>* siblings = find_children(project, location->parent);
    if (group && siblings)
        siblings->insert(siblings->begin() + location->index, group->children.begin(), group->children.end());
    return group;
}

bool can_insert_group(const Project& project, GroupID id, const Group& group, NodeParent destination) {
    std::unordered_set<HierarchyNode> listed{id};
    const auto is_new = [&](HierarchyNode child) { return listed.insert(child).second; };
    return !project.groups.contains(id) && std::ranges::all_of(group.children, is_new) &&
           is_destination_outside(project, group.children, destination);
}

bool insert_group_with_children(Project& project, GroupID id, Group group, NodeParent destination, std::size_t index) {
    if (!can_insert_group(project, id, group, destination)) return false;
    detach_all(project, group.children);
    project.groups.insert(id, std::move(group));
    place(project, id, destination, index);
    return true;
}

} // namespace corvane::document
