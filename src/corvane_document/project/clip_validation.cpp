#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/project_validation.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {
namespace {

bool can_animate_mask(const Project& project, HierarchyNode target, MaskProperty property) {
    const Group* group = target.is_group() ? project.groups.find(*target.group()) : nullptr;
    const GroupMask* mask = group ? group->find_mask(property.mask) : nullptr;
    return mask && (property.parameter != MaskParameter::Opacity || mask->kind == MaskMode::Alpha);
}

bool can_animate(const Project& project, HierarchyNode target, const AnimatedProperty& property) {
    const Entity* entity = target.is_entity() ? project.entities.find(*target.entity()) : nullptr;
    switch (property_info(property.kind).target) {
    // A track may outlive the effect that it animates, and then does nothing.
    case PropertyTarget::Effect:
    case PropertyTarget::Any: return true;
    case PropertyTarget::Node: return project_contains_node(project, target);
    case PropertyTarget::Entity: return entity != nullptr;
    case PropertyTarget::Text: return entity && entity->text();
    case PropertyTarget::PathShape:
        return entity && entity->shape() && std::holds_alternative<PathGeometry>(entity->shape()->geometry);
    case PropertyTarget::Entity3d: return entity && !entity->image() && project.entities_3d.contains(*target.entity());
    case PropertyTarget::Mask: return can_animate_mask(project, target, property.mask);
    }
    std::unreachable();
}

} // namespace

bool validate_animation_clip(const Project& project, const AnimationClip& clip) {
    if (!has_valid_timing(clip) || !is_finite(clip)) return false;
    if (clip.motion_path && !is_valid(*clip.motion_path)) return false;
    if (clip.text_transition && !is_valid(*clip.text_transition)) return false;
    if (clip.text_reveal && !is_valid(*clip.text_reveal)) return false;
    return std::ranges::all_of(clip.tracks, [&](const PropertyTrack& track) {
        return validate_property_track(track) && can_animate(project, clip.target, track.property);
    });
}

} // namespace corvane::document
