#include "corvane_document/project/placement.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/tree_walk.hpp"

#include <algorithm>
#include <ranges>

namespace corvane::document {
namespace {

/// What the groups above a node hand down to it.
struct Inherited {
    Transform transform;
    bool visible = true;
};

std::optional<Transform> transform_above(const Project& project, HierarchyNode node, const Ancestry& ancestry) {
    if (ancestry.cyclic || !project_contains_node(project, node)) return std::nullopt;
    Transform world;
    for (const GroupID group : std::views::reverse(ancestry.groups))
        world = compose_transforms(world, project.groups.at(group).transform);
    return world;
}

std::optional<Transform> transform_of(const Project& project, HierarchyNode node, const Ancestry& ancestry) {
    const auto above = transform_above(project, node, ancestry);
    if (!above) return std::nullopt;
    return compose_transforms(*above, *find_node_transform(project, node));
}

std::vector<GroupClipPlacement> clips_above(const Project& project, EntityID entity, const Ancestry& ancestry) {
    // No group in or below a cycle has a place in the world to put its clip.
    if (ancestry.cyclic || !project.entities.contains(entity)) return {};
    std::vector<GroupClipPlacement> clips;
    Transform world;
    for (const GroupID id : std::views::reverse(ancestry.groups)) {
        const Group& group = project.groups.at(id);
        world = compose_transforms(world, group.transform);
        if (group.clip) clips.push_back({&*group.clip, compose_transforms(world, group.clip->transform)});
    }
    return clips;
}

} // namespace

std::vector<EntityPlacement> flatten_visible_entities(const Project& project) {
    std::vector<EntityPlacement> placements;
    placements.reserve(project.entities.size());
    const auto place = [&](EntityID id, const Entity& entity, const Inherited& above) {
        placements.push_back(
            {&entity, id, compose_transforms(above.transform, entity.transform), above.visible && entity.visible});
    };
    const auto enter = [](GroupID, const Group& group, const Inherited& above) {
        return Inherited{compose_transforms(above.transform, group.transform), above.visible && group.visible};
    };

    TreeWalk walk(project);
    walk.walk(project.hierarchy, Inherited{}, place, enter);
    for (const auto& [id, group] : project.groups)
        if (walk.meet(id)) walk.walk(group.children, Inherited{group.transform, group.visible}, place, enter);
    for (const auto& [id, entity] : project.entities)
        if (walk.meet(id)) placements.push_back({&entity, id, entity.transform, entity.visible});
    return placements;
}

std::vector<EntityPlacement> entities_in_paint_order(const Project& project) {
    std::vector<EntityPlacement> placements = flatten_visible_entities(project);
    const auto z_of = [](const EntityPlacement& placement) { return placement.entity->z; };
    if (!std::ranges::is_sorted(placements, {}, z_of)) std::ranges::stable_sort(placements, {}, z_of);
    return placements;
}

std::optional<Transform> parent_world_transform(const Project& project, HierarchyNode node) {
    return transform_above(project, node, ancestry_of(project, node));
}

std::optional<Transform> parent_world_transform(const Project& project, const ParentIndex& parents,
                                                HierarchyNode node) {
    return transform_above(project, node, parents.ancestry_of(node));
}

std::optional<Transform> node_world_transform(const Project& project, HierarchyNode node) {
    return transform_of(project, node, ancestry_of(project, node));
}

std::optional<Transform> node_world_transform(const Project& project, const ParentIndex& parents, HierarchyNode node) {
    return transform_of(project, node, parents.ancestry_of(node));
}

std::vector<GroupClipPlacement> ancestor_group_clips(const Project& project, EntityID entity) {
    return clips_above(project, entity, ancestry_of(project, entity));
}

std::vector<GroupClipPlacement> ancestor_group_clips(const Project& project, const ParentIndex& parents,
                                                     EntityID entity) {
    return clips_above(project, entity, parents.ancestry_of(entity));
}

} // namespace corvane::document
