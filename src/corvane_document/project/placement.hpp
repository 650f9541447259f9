#pragma once

#include "corvane_document/project/parent_index.hpp"
#include "corvane_document/project/project.hpp"

#include <optional>
#include <vector>

// Where nodes are in the world. Results point into the project and last only as long as it stays unchanged.
// The forms that take a `ParentIndex` are for asking about many nodes.

namespace corvane::document {

struct EntityPlacement {
    const Entity* entity = nullptr;
    EntityID id;
    Transform transform; ///< In the world.
    bool visible = true; ///< The entity and every group above it are visible.
};

struct GroupClipPlacement {
    const WireGroupClip* clip = nullptr;
    Transform transform; ///< The clip's own transform carried into the world.
};

/// One placement for every entity, hidden ones included: in tree order, then those that the tree does not reach.
std::vector<EntityPlacement> flatten_visible_entities(const Project& project);
/// The same placements by ascending z; equal z keeps tree order.
std::vector<EntityPlacement> entities_in_paint_order(const Project& project);

/// The accumulated transform of the groups above a node. Nothing for a missing node or one below a cycle.
std::optional<Transform> parent_world_transform(const Project& project, HierarchyNode node);
std::optional<Transform> parent_world_transform(const Project& project, const ParentIndex& parents, HierarchyNode node);

std::optional<Transform> node_world_transform(const Project& project, HierarchyNode node);
std::optional<Transform> node_world_transform(const Project& project, const ParentIndex& parents, HierarchyNode node);

/// The clips of the groups above an entity, outermost first.
std::vector<GroupClipPlacement> ancestor_group_clips(const Project& project, EntityID entity);
std::vector<GroupClipPlacement> ancestor_group_clips(const Project& project, const ParentIndex& parents,
                                                     EntityID entity);

} // namespace corvane::document
