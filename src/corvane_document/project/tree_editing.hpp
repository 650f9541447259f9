#pragma once

#include "corvane_document/project/hierarchy.hpp"

#include <cstddef>
#include <optional>

// Changes to a project's tree that never list a node twice and never make a cycle. Indices past the end append.

namespace corvane::document {

/// The node and the destination exist, and the destination is not the node itself or below it.
bool can_place_node(const Project& project, HierarchyNode node, NodeParent destination);
/// False when the node cannot be placed there or is already in the tree.
bool insert_node(Project& project, HierarchyNode node, NodeParent destination, std::size_t index);
/// Takes the node out of its list and returns where it was. Its record stays in the project.
std::optional<NodeLocation> detach_node(Project& project, HierarchyNode node);
/// Does nothing unless the node is in the tree and can be placed there. The index counts the list without the node.
void move_node(Project& project, HierarchyNode node, NodeParent destination, std::size_t index);
/// Moves a node within the list that holds it.
void reorder_node(Project& project, HierarchyNode node, std::size_t index);

/// Removes a group that is in the tree and puts its children in its place.
std::optional<Group> dissolve_group(Project& project, GroupID id);

/// The id is free, no child is listed twice, and the destination exists outside the group's children.
bool can_insert_group(const Project& project, GroupID id, const Group& group, NodeParent destination);
/// Adds a group whose children are taken from wherever they are now. False when it cannot be inserted.
bool insert_group_with_children(Project& project, GroupID id, Group group, NodeParent destination, std::size_t index);

} // namespace corvane::document
