#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/hierarchy_node.hpp"
#include "corvane_document/types/shape_geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane::document {

inline constexpr std::size_t max_group_masks = 16;
inline constexpr std::size_t max_mask_points = 4096;

/// The closed area that a group's content is clipped to, placed relative to the group.
struct WireGroupClip {
    ShapeGeometry geometry;
    Transform transform;
    bool operator==(const WireGroupClip&) const = default;
};

enum class MaskMode : std::uint8_t { Vector, Alpha };
inline constexpr auto mask_mode_words = word_table<MaskMode>({
    {MaskMode::Vector, "vector"},
    {MaskMode::Alpha, "alpha"},
});

struct GroupMask {
    MaskID id; ///< Unique within the project.
    MaskMode kind = MaskMode::Vector;
    ShapeGeometry geometry;
    Transform transform;
    float opacity = 1; ///< Always 1 for a vector mask.
    bool operator==(const GroupMask&) const = default;
};

enum class TextMotionGranularity : std::uint8_t { Line, Word, Grapheme };
inline constexpr auto text_motion_granularity_words = word_table<TextMotionGranularity>({
    {TextMotionGranularity::Line, "line"},
    {TextMotionGranularity::Word, "word"},
    {TextMotionGranularity::Grapheme, "grapheme"},
});

struct NormalRole {
    bool operator==(const NormalRole&) const = default;
};

/// The group's children are the lines, words or graphemes that a text entity was split into.
struct TextMotionUnits {
    EntityID source_entity;
    TextMotionGranularity granularity = TextMotionGranularity::Line;
    bool operator==(const TextMotionUnits&) const = default;
};

using GroupRole = std::variant<NormalRole, TextMotionUnits>;

struct Group {
    std::string name;
    Transform transform;
    bool visible = true;
    bool locked = false;
    std::optional<WireGroupClip> clip;
    std::vector<GroupMask> masks;
    GroupRole role;
    std::vector<HierarchyNode> children; ///< In stacking order, bottom first.

    GroupMask* find_mask(MaskID id);
    const GroupMask* find_mask(MaskID id) const;

    bool operator==(const Group&) const = default;
};

using GroupMap = OrderedMap<GroupID, Group>;

enum class GroupClipError : std::uint8_t { InvalidGeometry, InvalidTransform };
std::string_view describe(GroupClipError error);

enum class GroupMaskError : std::uint8_t {
    InvalidMaskGeometry,
    InvalidMaskTransform,
    InvalidMaskOpacity,
    VectorMaskOpacity,
    TooManyMaskPoints,
    TooManyMasks,
    DuplicateMaskId,
};
std::string_view describe(GroupMaskError error);

Result<void, GroupClipError> validate_group_clip(const WireGroupClip& clip);
Result<void, GroupMaskError> validate_group_mask(const GroupMask& mask);
/// Every mask of a project, the size of each stack, and that no id is used twice.
Result<void, GroupMaskError> validate_group_masks(const GroupMap& groups);
/// True when `masks` may take the place of the masks of `target` among `groups`.
bool validate_group_mask_list(const GroupMap& groups, GroupID target, const std::vector<GroupMask>& masks);

Result<GroupMask, GroupMaskError> new_group_mask(MaskID id, MaskMode kind, ShapeGeometry geometry, Transform transform,
                                                 float opacity);

} // namespace corvane::document
