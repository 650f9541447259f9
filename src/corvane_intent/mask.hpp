#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animated_property.hpp"
#include "corvane_document/types/group.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <variant>

namespace corvane::intent {

enum class GroupMaskMoveDirection : std::uint8_t { Up, Down };
inline constexpr auto group_mask_move_direction_words = word_table<GroupMaskMoveDirection>({
    {GroupMaskMoveDirection::Up, "up"},
    {GroupMaskMoveDirection::Down, "down"},
});

struct AddGroupMask {
    static constexpr IntentType type{"add_group_mask", ModeGate::Edit};
    Reference project;
    Reference group;
    document::MaskMode kind{};
};

/// `entity` supplies the mask's path.
struct AddPathGroupMask {
    static constexpr IntentType type{"add_path_group_mask", ModeGate::Edit};
    Reference project;
    Reference group;
    Reference entity;
    document::MaskMode kind{};
};

struct RemoveGroupMask {
    static constexpr IntentType type{"remove_group_mask", ModeGate::Edit};
    Reference project;
    Reference group;
    Reference mask;
};

struct MoveGroupMask {
    static constexpr IntentType type{"move_group_mask", ModeGate::Edit};
    Reference project;
    Reference group;
    Reference mask;
    GroupMaskMoveDirection direction{};
};

struct SetGroupMaskProperties {
    static constexpr IntentType type{"set_group_mask_properties", ModeGate::Edit};
    Reference project;
    Reference group;
    Reference mask;
    float x = 0;
    float y = 0;
    float scale = 0;
    double rotation_degrees = 0; ///< Wide enough for every rotation that a document holds in radians.
    float opacity = 0;
};

struct AnimateGroupMaskParameter {
    static constexpr IntentType type{"animate_group_mask_parameter", ModeGate::Animate};
    Reference project;
    Reference group;
    Reference mask;
    document::MaskParameter parameter{};
};

/// Intents on the masks of a group.
using MaskIntent = std::variant<AddGroupMask, AddPathGroupMask, RemoveGroupMask, MoveGroupMask, SetGroupMaskProperties,
                                AnimateGroupMaskParameter>;

} // namespace corvane::intent
