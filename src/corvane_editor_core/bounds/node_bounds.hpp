#pragma once

#include "corvane_document/evaluation/bounds.hpp"
#include "corvane_document/project/project.hpp"

#include <optional>
#include <unordered_set>

// Read-only questions about nodes of one project that the selection tools share. Nothing is cached.

namespace corvane::editor_core {

using document::Bounds;

/// The group's or entity's own transform; none when the project lacks the node.
std::optional<document::Transform> node_local_transform(const document::Project& project, document::HierarchyNode node);

/// Some group above `node` is in `selected`. A parent chain that loops ends the walk with false.
bool has_selected_ancestor(const document::Project& project, document::HierarchyNode node,
                           const std::unordered_set<document::HierarchyNode>& selected);

/// In project space. An entity that the tree does not reach has none; a group without placed entities is the point
/// at its world position.
std::optional<Bounds> node_visual_bounds(const document::Project& project, document::HierarchyNode node);

/// The axis-aligned box around the entity's content once placed by `world`; the zero box when no corner is finite.
Bounds entity_content_bounds(const document::Entity& entity, const document::Transform& world);

/// The smallest box around both; a NaN coordinate of either side is ignored.
Bounds unite_ignoring_nan(const Bounds& a, const Bounds& b);

} // namespace corvane::editor_core
