#pragma once

#include "corvane_document/types/entity.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::document {

struct RenameEntity {
    EntityID id;
    std::string name;
};

struct SetEntityTransform {
    EntityID id;
    Transform transform;
};

struct SetEntityZ {
    EntityID id;
    std::int32_t z = 0;
};

struct SetEntityVisible {
    EntityID id;
    bool visible = true;
};

struct SetEntityLocked {
    EntityID id;
    bool locked = false;
};

struct SetEntityBlendMode {
    EntityID id;
    BlendMode blend_mode = BlendMode::Normal;
};

/// Effect ids that are nil or repeated within the project are replaced by derived ones.
struct SetEntityEffects {
    EntityID id;
    std::vector<WireEffectInstance> effects;
};

using EntityEdit = std::variant<RenameEntity, SetEntityTransform, SetEntityZ, SetEntityVisible, SetEntityLocked,
                                SetEntityBlendMode, SetEntityEffects>;

} // namespace corvane::document
