#pragma once

#include "corvane_document/project/project.hpp"

#include <span>
#include <variant>
#include <vector>

namespace corvane::document {

/// Walks a project's tree depth first, without recursion. Missing nodes are skipped, and no node is met twice in
/// all the walks of one object, which is what ends cycles.
class TreeWalk {
public:
    explicit TreeWalk(const Project& project)
        : project_(project), entities_met_(project.entities.size()), groups_met_(project.groups.size()) {}

    /// Calls `on_entity(id, entity, inherited)` and `on_group(id, group, inherited)`; what the latter returns is
    /// inherited by that group's children.
    template <class Inherited, class OnEntity, class OnGroup>
    void walk(std::span<const HierarchyNode> nodes, Inherited inherited, OnEntity on_entity, OnGroup on_group) {
        struct Level {
            std::span<const HierarchyNode> remaining;
            Inherited inherited;
        };
        std::vector<Level> levels{{nodes, inherited}};
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.remaining.empty()) {
                levels.pop_back();
                continue;
            }
            const HierarchyNode node = level.remaining.front();
            level.remaining = level.remaining.subspan(1);
            if (const auto id = node.entity()) {
                if (const Entity* entity = meet(*id)) on_entity(*id, *entity, level.inherited);
            } else if (const Group* group = meet(*node.group())) {
                levels.push_back({group->children, on_group(*node.group(), *group, level.inherited)});
            }
        }
    }

    /// Appends the nodes that the walk meets to `met`.
    void collect(std::span<const HierarchyNode> nodes, std::vector<HierarchyNode>& met) {
        const auto append = [&](HierarchyNode node, const auto&, std::monostate nothing) {
            met.push_back(node);
            return nothing;
        };
        walk(nodes, std::monostate{}, append, append);
    }

    /// Marks a node as met. Null when it is missing or was met before.
    const Entity* meet(EntityID id) { return meet(project_.entities, entities_met_, id); }
    const Group* meet(GroupID id) { return meet(project_.groups, groups_met_, id); }

private:
    template <class ID, class Node>
    static const Node* meet(const OrderedMap<ID, Node>& nodes, std::vector<bool>& met, ID id) {
        const auto index = nodes.index_of(id);
        if (!index || met[*index]) return nullptr;
        met[*index] = true;
        return &nodes.entry_at(*index).second;
    }

    const Project& project_;
    std::vector<bool> entities_met_, groups_met_;
};

} // namespace corvane::document
