#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/group.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace corvane::document {

/// Places the entity at the end of the root list.
struct AddEntity {
    EntityID id;
    Entity entity;
};

/// Also removes the entity's 3D state, but leaves the clips that target it.
struct RemoveEntity {
    EntityID id;
};

struct InsertEntity {
    EntityID id;
    Entity entity;
    std::optional<Entity3d> state_3d;
    NodeParent parent;
    std::size_t index = 0;
};

struct AddGroup {
    GroupID id;
    std::string name;
    NodeParent parent;
    std::size_t index = 0;
};

/// The group's children take its place.
struct RemoveGroup {
    GroupID id;
};

/// The group's children are taken from wherever they are.
struct InsertGroup {
    GroupID id;
    Group group;
    NodeParent parent;
    std::size_t index = 0;
};

/// The index counts the list without the node.
struct MoveNode {
    HierarchyNode node;
    NodeParent parent;
    std::size_t index = 0;
};

struct ReorderNode {
    HierarchyNode node;
    std::size_t index = 0;
};

using TreeEdit =
    std::variant<AddEntity, RemoveEntity, InsertEntity, AddGroup, RemoveGroup, InsertGroup, MoveNode, ReorderNode>;

} // namespace corvane::document
