#pragma once

#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/types/group.hpp"

#include <functional>
#include <span>

namespace corvane::document {

/// Called for each node before its children, with whether the node is a group that the walk is already inside.
/// Gives the group to go down into, or null to stay on this level; an error ends the walk.
using NodeVisitor = std::function<FragmentResult<const Group*>(HierarchyNode node, bool closes_cycle)>;

/// Depth first, to any depth.
FragmentResult<> walk_subtrees(std::span<const HierarchyNode> roots, const NodeVisitor& visit);

} // namespace corvane::document
