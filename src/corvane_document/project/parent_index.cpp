#include "corvane_document/project/parent_index.hpp"

#include "corvane_document/project/hierarchy.hpp"

#include <unordered_set>

namespace corvane::document {
namespace {

/// Up to this depth, searching the project once for each ancestor is quicker than indexing it.
constexpr std::size_t max_searched_depth = 8;

} // namespace

ParentIndex::ParentIndex(const Project& project) {
    for (const auto& [id, group] : project.groups)
        for (const HierarchyNode child : group.children) parents_.try_emplace(child, id);
    for (const HierarchyNode root : project.hierarchy) parents_.erase(root);
}

std::optional<GroupID> ParentIndex::parent_of(HierarchyNode node) const {
    const auto found = parents_.find(node);
    return found == parents_.end() ? std::nullopt : std::optional(found->second);
}

Ancestry ParentIndex::ancestry_of(HierarchyNode node) const {
    Ancestry ancestry;
    std::unordered_set<GroupID> visited;
    for (auto parent = parent_of(node); parent; parent = parent_of(*parent)) {
        ancestry.cyclic = !visited.insert(*parent).second;
        if (ancestry.cyclic) break;
        ancestry.groups.push_back(*parent);
    }
    return ancestry;
}

Ancestry ancestry_of(const Project& project, HierarchyNode node) {
    Ancestry ancestry;
    for (HierarchyNode current = node; ancestry.groups.size() < max_searched_depth;) {
        const auto location = locate_hierarchy_node(project, current);
        if (!location || !location->parent) return ancestry;
        ancestry.groups.push_back(*location->parent);
        current = *location->parent;
    }
    return ParentIndex(project).ancestry_of(node);
}

} // namespace corvane::document
