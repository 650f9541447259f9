#include "corvane_editor/handlers/group_masks.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_editor_core/bounds/node_bounds.hpp"
#include "corvane_intent/reference.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::string_view notice_kind = "mask";
/// Below this a scale factor cannot be undone.
constexpr float degenerate_scale = 1.1920929e-7f;
constexpr Size fallback_mask_size{100, 100};
constexpr float minimum_mask_side = 1;
constexpr float animated_move = 100;
constexpr float animated_growth = 1.25f;
constexpr float animated_turn = 0.7853982f;
constexpr double longest_mask_clip_seconds = 1;

void report(EditContext& edit, std::string_view state, std::string message) {
    edit.notice(notice_kind, state, std::move(message));
}

struct MaskedGroup {
    ProjectID project;
    GroupID group;
    const Project* project_record;
    const Group* group_record;
};

/// The project and group, as the frame's earlier commands leave them.
std::optional<MaskedGroup> resolve_group(EditContext& edit, std::string_view project, std::string_view group) {
    const auto project_id = parse_project_reference(project);
    const auto group_id = intent::parse_reference<GroupID>(group);
    const Project* record = project_id && group_id ? edit.projected_project(*project_id) : nullptr;
    const Group* group_record = record ? record->groups.find(*group_id) : nullptr;
    if (!group_record) return std::nullopt;
    return MaskedGroup{*project_id, *group_id, record, group_record};
}

struct ResolvedMask {
    MaskedGroup group;
    MaskID mask;
    std::size_t index;
};

std::optional<ResolvedMask> resolve_mask(EditContext& edit, std::string_view project, std::string_view group,
                                         std::string_view mask) {
    const auto target = resolve_group(edit, project, group);
    const auto mask_id = intent::parse_reference<MaskID>(mask);
    if (!target || !mask_id) return std::nullopt;
    const auto& masks = target->group_record->masks;
    const auto found = std::ranges::find(masks, *mask_id, &GroupMask::id);
    if (found == masks.end()) return std::nullopt;
    return ResolvedMask{*target, *mask_id, static_cast<std::size_t>(found - masks.begin())};
}

/// Records the edit unless the document would refuse it, as it refuses changes inside a linked instance.
bool record_if_accepted(EditContext& edit, SceneOperation operation) {
    if (!invert_scene_operation(edit.projected_scene(), operation)) return false;
    edit.record_separate(std::move(operation));
    return true;
}

bool record_masks(EditContext& edit, const MaskedGroup& target, std::vector<GroupMask> masks) {
    return record_if_accepted(edit, EditProject{target.project, SetGroupMasks{target.group, std::move(masks)}});
}

bool is_usable_scale(float across, float down) {
    return std::isfinite(across) && std::isfinite(down) && std::abs(across) > degenerate_scale &&
           std::abs(down) > degenerate_scale;
}

bool is_invertible(const Transform& transform) {
    return is_finite(transform) &&
           is_usable_scale(transform.scale * transform.scale_x, transform.scale * transform.scale_y);
}

Position unrotate(const Transform& group_world, Position point) {
    const float across = group_world.scale * group_world.scale_x;
    const float down = group_world.scale * group_world.scale_y;
    const float c = std::cos(group_world.rotation);
    const float s = std::sin(group_world.rotation);
    const float dx = point.x - group_world.position.x;
    const float dy = point.y - group_world.position.y;
    return {(dx * c + dy * s) / across, (-dx * s + dy * c) / down};
}

std::pair<ShapeGeometry, Transform> fallback_mask_shape() {
    return {RectangleGeometry{fallback_mask_size, 0}, Transform{}};
}

bool animates_mask(const Project& project, MaskID mask) {
    return std::ranges::any_of(project.timeline->clips.values(), [&](const AnimationClip& clip) {
        return std::ranges::any_of(clip.tracks, [&](const PropertyTrack& track) {
            return track.property.kind == PropertyKind::Mask && track.property.mask.mask == mask;
        });
    });
}

void add_mask(EditContext& edit, const MaskedGroup& target, MaskMode kind, ShapeGeometry geometry,
              const Transform& transform, std::string success) {
    auto mask = new_group_mask(edit.new_id<MaskID>(), kind, std::move(geometry), transform, 1);
    if (!mask) return report(edit, notice_error, fmt::format("Cannot create mask: {}", describe(mask.error())));
    std::vector<GroupMask> masks = target.group_record->masks;
    masks.push_back(std::move(*mask));
    if (record_masks(edit, target, std::move(masks))) report(edit, notice_success, std::move(success));
}

struct MaskAnimation {
    float from = 0;
    float to = 0;
    std::string_view name;
};

MaskAnimation mask_animation(const GroupMask& mask, MaskParameter parameter) {
    const Transform& placed = mask.transform;
    switch (parameter) {
    case MaskParameter::PositionX: return {placed.position.x, placed.position.x + animated_move, "Animate mask X"};
    case MaskParameter::PositionY: return {placed.position.y, placed.position.y + animated_move, "Animate mask Y"};
    case MaskParameter::Scale: return {placed.scale, placed.scale * animated_growth, "Animate mask scale"};
    case MaskParameter::Rotation: return {placed.rotation, placed.rotation + animated_turn, "Animate mask rotation"};
    case MaskParameter::Opacity: return {mask.opacity, mask.opacity > 0.5f ? 0.0f : 1.0f, "Animate mask opacity"};
    }
    return {};
}

} // namespace

std::optional<Position> point_to_group_space(const Transform& group_world, Position point) {
    const float across = group_world.scale * group_world.scale_x;
    const float down = group_world.scale * group_world.scale_y;
    if (!is_usable_scale(across, down) || !std::isfinite(group_world.rotation)) return std::nullopt;
    const auto inverse_is_positive = [](float factor) { return std::isfinite(1 / factor) && 1 / factor > 0; };
    if (!inverse_is_positive(group_world.scale) || !inverse_is_positive(group_world.scale_x) ||
        !inverse_is_positive(group_world.scale_y))
        return std::nullopt;
    const Position mapped = unrotate(group_world, point);
    if (!is_finite(mapped)) return std::nullopt;
    return mapped;
}

std::optional<Transform> transform_in_group_space(const Transform& group_world, const Transform& node_world) {
    if (!is_usable_scale(group_world.scale * group_world.scale_x, group_world.scale * group_world.scale_y))
        return std::nullopt;
    const Transform local{
        .position = unrotate(group_world, node_world.position),
        .scale = node_world.scale / group_world.scale,
        .scale_x = node_world.scale_x / group_world.scale_x,
        .scale_y = node_world.scale_y / group_world.scale_y,
        .rotation = node_world.rotation - group_world.rotation,
        .opacity = 1,
    };
    const auto positive = [](float factor) { return std::isfinite(factor) && factor > 0; };
    if (!is_finite(local.position) || !positive(local.scale) || !positive(local.scale_x) || !positive(local.scale_y) ||
        !std::isfinite(local.rotation))
        return std::nullopt;
    return local;
}

std::pair<ShapeGeometry, Transform> default_group_mask_shape(const Project& project, GroupID group) {
    if (is_node_locked(project, group)) return fallback_mask_shape();
    const auto parent = parent_world_transform(project, group);
    const auto world = node_world_transform(project, group);
    const auto bounds = editor_core::node_visual_bounds(project, group);
    if (!editor_core::node_local_transform(project, group) || !parent || !is_invertible(*parent) || !world || !bounds)
        return fallback_mask_shape();
    const std::array<Position, 4> corners{{{bounds->min.x, bounds->min.y},
                                           {bounds->max.x, bounds->min.y},
                                           {bounds->max.x, bounds->max.y},
                                           {bounds->min.x, bounds->max.y}}};
    Position low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (const Position corner : corners) {
        const auto mapped = point_to_group_space(*world, corner);
        if (!mapped) return fallback_mask_shape();
        low = {std::min(low.x, mapped->x), std::min(low.y, mapped->y)};
        high = {std::max(high.x, mapped->x), std::max(high.y, mapped->y)};
    }
    const float width = high.x - low.x, height = high.y - low.y;
    if (!(std::isfinite(width) && width > 0 && std::isfinite(height) && height > 0)) return fallback_mask_shape();
    Transform placed;
    placed.position = low;
    return {RectangleGeometry{{std::max(width, minimum_mask_side), std::max(height, minimum_mask_side)}, 0}, placed};
}

void handle(const intent::AddGroupMask& intent, EditContext& edit) {
    const auto target = resolve_group(edit, intent.project, intent.group);
    if (!target) return;
    if (target->group_record->masks.size() >= max_group_masks)
        return report(edit, notice_error, "A group can contain at most 16 masks");
    auto [geometry, transform] = default_group_mask_shape(*target->project_record, target->group);
    add_mask(edit, *target, intent.kind, std::move(geometry), transform, "Added group mask");
}

void handle(const intent::AddPathGroupMask& intent, EditContext& edit) {
    const auto target = resolve_group(edit, intent.project, intent.group);
    if (!target) return;
    if (target->group_record->masks.size() >= max_group_masks)
        return report(edit, notice_error, "A group can contain at most 16 masks");
    const Project& project = *target->project_record;
    const auto entity_id = intent::parse_reference<EntityID>(intent.entity);
    const Entity* entity = entity_id ? project.entities.find(*entity_id) : nullptr;
    if (!entity) return;
    const Shape* shape = entity->shape();
    const auto* path = shape ? std::get_if<PathGeometry>(&shape->geometry) : nullptr;
    if (!path) return report(edit, notice_error, "Choose one closed path shape to use as a mask");
    const auto group_world = node_world_transform(project, target->group);
    const auto path_world = node_world_transform(project, *entity_id);
    if (!group_world || !path_world) return;
    const auto transform = transform_in_group_space(*group_world, *path_world);
    if (!transform)
        return report(edit, notice_error, "The selected path transform cannot be converted into group space");
    add_mask(edit, *target, intent.kind, *path, *transform, "Added selected path as a group mask");
}

void handle(const intent::RemoveGroupMask& intent, EditContext& edit) {
    const auto target = resolve_mask(edit, intent.project, intent.group, intent.mask);
    if (!target) return;
    if (animates_mask(*target->group.project_record, target->mask))
        return report(edit, notice_error, "Remove this mask’s animation clips before deleting the mask");
    std::vector<GroupMask> masks = target->group.group_record->masks;
    std::erase_if(masks, [&](const GroupMask& mask) { return mask.id == target->mask; });
    if (record_masks(edit, target->group, std::move(masks))) report(edit, notice_success, "Removed group mask");
}

void handle(const intent::MoveGroupMask& intent, EditContext& edit) {
    const auto target = resolve_mask(edit, intent.project, intent.group, intent.mask);
    if (!target) return;
    std::vector<GroupMask> masks = target->group.group_record->masks;
    const std::size_t index = target->index;
    // Up is towards the end of the list, which is drawn last.
    const bool up = intent.direction == intent::GroupMaskMoveDirection::Up;
    if (up ? index + 1 >= masks.size() : index == 0) return;
    std::swap(masks[index], masks[up ? index + 1 : index - 1]);
    if (record_masks(edit, target->group, std::move(masks))) report(edit, notice_success, "Reordered group mask");
}

void handle(const intent::SetGroupMaskProperties& intent, EditContext& edit) {
    const auto target = resolve_mask(edit, intent.project, intent.group, intent.mask);
    if (!target) return;
    std::vector<GroupMask> masks = target->group.group_record->masks;
    GroupMask changed = masks[target->index];
    changed.transform.position = {intent.x, intent.y};
    changed.transform.scale = intent.scale;
    // Degrees shown for the radians held need not turn back into the same radians.
    if (intent.rotation_degrees != to_degrees(double{changed.transform.rotation}))
        changed.transform.rotation = static_cast<float>(to_radians(intent.rotation_degrees));
    changed.opacity = changed.kind == MaskMode::Alpha ? intent.opacity : 1.0f;
    if (const auto valid = validate_group_mask(changed); !valid)
        return report(edit, notice_error, std::string(describe(valid.error())));
    if (changed == masks[target->index]) return;
    masks[target->index] = std::move(changed);
    if (record_masks(edit, target->group, std::move(masks))) report(edit, notice_success, "Updated group mask");
}

void handle(const intent::AnimateGroupMaskParameter& intent, EditContext& edit) {
    const auto target = resolve_mask(edit, intent.project, intent.group, intent.mask);
    if (!target) return;
    const GroupMask& mask = target->group.group_record->masks[target->index];
    if (intent.parameter == MaskParameter::Opacity && mask.kind == MaskMode::Vector)
        return report(edit, notice_error, "Only alpha masks expose opacity animation");
    const MaskAnimation animation = mask_animation(mask, intent.parameter);

    const TimelineSettings& timeline = target->group.project_record->timeline->settings;
    const double frame_seconds = 1 / std::max(timeline.frames_per_second, 1.0);
    const double length = std::min(std::max(timeline.duration_seconds, frame_seconds), longest_mask_clip_seconds);
    const double playhead = project_playhead_time(edit.app.playback, target->group.project);
    const double start = std::min(playhead, std::max(timeline.duration_seconds - length, 0.0));

    const auto keyframe = [&](float position, float value) {
        return Keyframe{edit.new_id<KeyframeID>(), position, value, LinearEasing{}};
    };
    PropertyTrack track{.id = edit.new_id<TrackID>(),
                        .property = MaskProperty{target->mask, intent.parameter},
                        .blend = TrackBlend::Replace,
                        .keyframes = {keyframe(0, animation.from), keyframe(1, animation.to)}};
    AnimationClip clip{.name = edit.app.program_names(animation.name),
                       .target = target->group.group,
                       .start_seconds = start,
                       .duration_seconds = length,
                       .tracks = {std::move(track)}};
    if (record_if_accepted(edit, EditProject{target->group.project, AddClip{edit.new_id<ClipID>(), std::move(clip)}}))
        report(edit, notice_success, "Added mask animation track");
}

} // namespace corvane::editor
