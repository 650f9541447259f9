#include "corvane_document/types/group.hpp"

#include "corvane_document/types/find_by_id.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <unordered_set>
#include <utility>

namespace corvane::document {
namespace {

bool is_valid_placement(const Transform& transform) {
    return is_finite(transform) && transform.scale > 0 && transform.scale_x > 0 && transform.scale_y > 0;
}

/// Only polygons and paths have points that count towards a mask's limit.
std::size_t point_count(const ShapeGeometry& geometry) {
    if (const auto* polygon = std::get_if<PolygonGeometry>(&geometry)) return polygon->points.size();
    std::size_t count = 0;
    if (const auto* path = std::get_if<PathGeometry>(&geometry))
        for (const PathSubpath& subpath : path->subpaths) count += subpath.nodes.size();
    return count;
}

Result<void, GroupMaskError> validate_mask_stack(const std::vector<GroupMask>& masks,
                                                 std::unordered_set<MaskID>& used) {
    if (masks.size() > max_group_masks) return fail(GroupMaskError::TooManyMasks);
    for (const GroupMask& mask : masks) {
        CORVANE_TRY(validate_group_mask(mask));
        if (!used.insert(mask.id).second) return fail(GroupMaskError::DuplicateMaskId);
    }
    return {};
}

} // namespace

GroupMask* Group::find_mask(MaskID id) { return find_by_id(masks, id); }
const GroupMask* Group::find_mask(MaskID id) const { return find_by_id(masks, id); }

std::string_view describe(GroupClipError error) {
    switch (error) {
        using enum GroupClipError;
    case InvalidGeometry: return "group clip requires finite closed area geometry";
    case InvalidTransform: return "group clip transform must be finite with positive scale";
    }
    std::unreachable();
}

std::string_view describe(GroupMaskError error) {
    switch (error) {
        using enum GroupMaskError;
    case InvalidMaskGeometry: return "group masks require finite closed area geometry";
    case InvalidMaskTransform: return "group mask transform must be finite with positive scale";
    case InvalidMaskOpacity: return "group mask opacity must be between zero and one";
    case VectorMaskOpacity: return "vector mask opacity must be one; use an alpha mask for opacity";
    case TooManyMaskPoints: return "group mask geometry exceeds the supported point limit";
    case TooManyMasks: return "group mask stack exceeds the supported maximum";
    case DuplicateMaskId: return "group mask identities must be unique within a project";
    }
    std::unreachable();
}

Result<void, GroupClipError> validate_group_clip(const WireGroupClip& clip) {
    if (!validate_shape_geometry(clip.geometry)) return fail(GroupClipError::InvalidGeometry);
    if (!is_valid_placement(clip.transform)) return fail(GroupClipError::InvalidTransform);
    return {};
}

Result<void, GroupMaskError> validate_group_mask(const GroupMask& mask) {
    using enum GroupMaskError;
    if (!validate_shape_geometry(mask.geometry)) return fail(InvalidMaskGeometry);
    if (!is_valid_placement(mask.transform)) return fail(InvalidMaskTransform);
    if (!in_unit_range(mask.opacity)) return fail(InvalidMaskOpacity);
    if (mask.kind == MaskMode::Vector && mask.opacity != 1) return fail(VectorMaskOpacity);
    if (point_count(mask.geometry) > max_mask_points) return fail(TooManyMaskPoints);
    return {};
}

Result<void, GroupMaskError> validate_group_masks(const GroupMap& groups) {
    std::unordered_set<MaskID> used;
    for (const auto& [id, group] : groups) CORVANE_TRY(validate_mask_stack(group.masks, used));
    return {};
}

bool validate_group_mask_list(const GroupMap& groups, GroupID target, const std::vector<GroupMask>& masks) {
    std::unordered_set<MaskID> used;
    for (const auto& [id, group] : groups) {
        if (id == target) continue;
        for (const GroupMask& mask : group.masks) used.insert(mask.id);
    }
    return validate_mask_stack(masks, used).has_value();
}

Result<GroupMask, GroupMaskError> new_group_mask(MaskID id, MaskMode kind, ShapeGeometry geometry, Transform transform,
                                                 float opacity) {
    GroupMask mask{id, kind, std::move(geometry), transform, opacity};
    CORVANE_TRY(validate_group_mask(mask));
    return mask;
}

} // namespace corvane::document
