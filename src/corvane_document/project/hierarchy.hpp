#pragma once

#include "corvane_document/project/parent_index.hpp"
#include "corvane_document/project/project.hpp"

#include <cstddef>
#include <optional>
#include <vector>

// Queries on a project's tree. All of them survive any depth, cycles, and references to missing nodes.

namespace corvane::document {

struct NodeLocation {
    NodeParent parent;
    std::size_t index = 0;
    bool operator==(const NodeLocation&) const = default;
};

/// The node's entity or group exists, whether or not it is in the tree.
bool project_contains_node(const Project& project, HierarchyNode node);

/// The node's own transform; null for a missing node.
const Transform* find_node_transform(const Project& project, HierarchyNode node);
Transform* find_node_transform(Project& project, HierarchyNode node);

/// The root list or a group's children; null for a missing group.
const std::vector<HierarchyNode>* find_children(const Project& project, NodeParent parent);
std::vector<HierarchyNode>* find_children(Project& project, NodeParent parent);

/// The first place that lists the node: the root list, then the groups in map order.
std::optional<NodeLocation> locate_hierarchy_node(const Project& project, HierarchyNode node);

/// The node or a group above it is locked. Pass an index when asking about many nodes.
bool is_node_locked(const Project& project, HierarchyNode node);
bool is_node_locked(const Project& project, const ParentIndex& parents, HierarchyNode node);

/// The entities below a group, in tree order.
std::vector<EntityID> collect_group_entities(const Project& project, GroupID group);
/// The given nodes and everything below them, each once, in tree order.
std::vector<HierarchyNode> collect_subtree_nodes(const Project& project, const std::vector<HierarchyNode>& roots);
/// Every node exactly once: the tree depth first, then the groups and the entities that it does not reach.
std::vector<HierarchyNode> ordered_hierarchy_nodes(const Project& project);

/// Some node is listed in two places. No edit causes this, but a file can hold it.
bool has_repeated_nodes(const Project& project);

} // namespace corvane::document
