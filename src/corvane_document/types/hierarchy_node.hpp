#pragma once

#include "corvane_document/types/ids.hpp"

#include <cstddef>
#include <functional>
#include <optional>

namespace corvane::document {

/// A reference to a node of a project's tree: an entity or a group. Either id converts to it.
class HierarchyNode {
public:
    HierarchyNode() = default;
    HierarchyNode(EntityID entity) : uuid_(entity.uuid) {}
    HierarchyNode(GroupID group) : is_group_(true), uuid_(group.uuid) {}

    bool is_entity() const { return !is_group_; }
    bool is_group() const { return is_group_; }
    std::optional<EntityID> entity() const { return is_group_ ? std::nullopt : std::optional(EntityID{uuid_}); }
    std::optional<GroupID> group() const { return is_group_ ? std::optional(GroupID{uuid_}) : std::nullopt; }
    const Uuid& uuid() const { return uuid_; }

    bool operator==(const HierarchyNode&) const = default;

private:
    bool is_group_ = false;
    Uuid uuid_;
};

/// A list of nodes in a project: the children of a group, or the root list when empty.
using NodeParent = std::optional<GroupID>;

} // namespace corvane::document

template <>
struct std::hash<corvane::document::HierarchyNode> {
    std::size_t operator()(const corvane::document::HierarchyNode& node) const noexcept {
        return std::hash<corvane::Uuid>{}(node.uuid());
    }
};
