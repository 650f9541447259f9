#pragma once

#include "corvane_document/types/group.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::document {

struct RenameGroup {
    GroupID id;
    std::string name;
};

struct SetGroupVisible {
    GroupID id;
    bool visible = true;
};

struct SetGroupLocked {
    GroupID id;
    bool locked = false;
};

struct SetGroupTransform {
    GroupID id;
    Transform transform;
};

struct SetGroupClip {
    GroupID id;
    std::optional<WireGroupClip> clip;
};

struct SetGroupMasks {
    GroupID id;
    std::vector<GroupMask> masks;
};

struct NodeTransform {
    Transform transform;
    HierarchyNode node;
};

/// All or nothing: every node must exist and be listed once.
struct SetNodeTransforms {
    std::vector<NodeTransform> transforms;
};

using GroupEdit = std::variant<RenameGroup, SetGroupVisible, SetGroupLocked, SetGroupTransform, SetGroupClip,
                               SetGroupMasks, SetNodeTransforms>;

} // namespace corvane::document
