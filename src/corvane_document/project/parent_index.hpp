#pragma once

#include "corvane_document/project/project.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

namespace corvane::document {

/// The groups above a node.
struct Ancestry {
    std::vector<GroupID> groups; ///< Nearest first, each once.
    bool cyclic = false;         ///< The way up came back to one of them instead of reaching a root.
};

/// Where each node hangs in a project's tree. Build once per pass; stale after any structural edit.
///
/// A node in the root list has no parent; any other belongs to the first group, in map order, that lists it.
class ParentIndex {
public:
    explicit ParentIndex(const Project& project);

    /// The group that holds `node`; none for a root or an unknown node.
    std::optional<GroupID> parent_of(HierarchyNode node) const;
    Ancestry ancestry_of(HierarchyNode node) const;

private:
    std::unordered_map<HierarchyNode, GroupID> parents_;
};

/// The same answer as the index gives, for a single question.
Ancestry ancestry_of(const Project& project, HierarchyNode node);

} // namespace corvane::document
