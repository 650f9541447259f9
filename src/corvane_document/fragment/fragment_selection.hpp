#pragma once

#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/project/project.hpp"

#include <span>
#include <unordered_set>

namespace corvane::document {

/// Nothing below `node` is missing or part of a cycle. Every node met is added to `seen`, and a group that is
/// already there is not looked into again.
FragmentResult<> validate_group_hierarchy(const Project& project, HierarchyNode node,
                                          std::unordered_set<HierarchyNode>& seen);

/// Copies the entities and groups from `node` down into `fragment`; each may arrive only once.
FragmentResult<> collect_selected_subtree(const Project& project, HierarchyNode node, DocumentFragment& fragment);

/// The valid fragment of some nodes, none of which lies below another, with the 3D states, clips, media tracks and
/// media that belong to them.
FragmentResult<DocumentFragment> fragment_from_roots(const Project& project, std::span<const HierarchyNode> roots);

} // namespace corvane::document
