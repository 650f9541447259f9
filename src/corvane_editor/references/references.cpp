#include "corvane_editor/references/references.hpp"

#include "corvane_editor_core/animation/property_animation.hpp"
#include "corvane_intent/reference.hpp"

#include "corvane_document/project/hierarchy.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;
using editor_core::PropertyAnimationKind;

const Entity* target_entity(const Project& project, HierarchyNode target) {
    const auto id = target.entity();
    return id ? project.entities.find(*id) : nullptr;
}

bool supports(const Project& project, HierarchyNode target, PropertyAnimationKind property) {
    return editor_core::target_supports_property(project, target, property);
}

bool track_applies(const Project& project, HierarchyNode target, const AnimatedProperty& property) {
    using enum PropertyKind;
    const Entity* entity = target_entity(project, target);
    switch (property.kind) {
    case PositionZ: return supports(project, target, PropertyAnimationKind::PositionZ);
    case RotationX: return supports(project, target, PropertyAnimationKind::RotationX);
    case RotationY: return supports(project, target, PropertyAnimationKind::RotationY);
    case MaterialMetallic: return supports(project, target, PropertyAnimationKind::MaterialMetallic);
    case MaterialRoughness: return supports(project, target, PropertyAnimationKind::MaterialRoughness);
    case MaterialEmissive: return supports(project, target, PropertyAnimationKind::MaterialEmissive);
    case MaterialFresnelColor: return supports(project, target, PropertyAnimationKind::MaterialFresnelColor);
    case MaterialFresnelStrength: return supports(project, target, PropertyAnimationKind::MaterialFresnelStrength);
    case MaterialMatcapStrength: return supports(project, target, PropertyAnimationKind::MaterialMatcapStrength);
    case MaterialMatcapRotation: return supports(project, target, PropertyAnimationKind::MaterialMatcapRotation);
    case ExtrusionDepth: return supports(project, target, PropertyAnimationKind::ExtrusionDepth);
    case Width: return supports(project, target, PropertyAnimationKind::Width);
    case Height: return supports(project, target, PropertyAnimationKind::Height);
    case TextReveal:
    case LetterSpacing:
    case LineHeight:
    case TextContent:
    case TextTransition:
    case TextTransitionDisplacement:
    case TextCounter: return entity && entity->text();
    case Visibility: return project_contains_node(project, target);
    case PathGeometry:
        return entity && entity->shape() && std::holds_alternative<document::PathGeometry>(entity->shape()->geometry);
    case Effect: return entity && entity->find_effect(property.effect.effect);
    case Mask: {
        const auto group = target.group();
        const Group* record = group ? project.groups.find(*group) : nullptr;
        return record && record->find_mask(property.mask.mask);
    }
    case PositionX: return supports(project, target, PropertyAnimationKind::PositionX);
    case PositionY: return supports(project, target, PropertyAnimationKind::PositionY);
    case ScaleX:
    case ScaleY:
    case Scale: return supports(project, target, PropertyAnimationKind::Scale);
    case Rotation: return supports(project, target, PropertyAnimationKind::Rotation);
    case Opacity: return supports(project, target, PropertyAnimationKind::Opacity);
    case FillColor: return supports(project, target, PropertyAnimationKind::FillColor);
    case StrokeColor: return supports(project, target, PropertyAnimationKind::StrokeColor);
    case StrokeWidth: return supports(project, target, PropertyAnimationKind::StrokeWidth);
    case StrokeReveal: return supports(project, target, PropertyAnimationKind::StrokeReveal);
    case CornerRadius: return supports(project, target, PropertyAnimationKind::CornerRadius);
    }
    return false;
}

} // namespace

std::optional<ProjectID> parse_project_reference(std::string_view text) {
    return intent::parse_reference<ProjectID>(text);
}

Result<ComponentID> parse_component_reference(std::string_view text) { return ComponentID::parse(text); }

Result<ComponentInstanceID> parse_component_instance_reference(std::string_view text) {
    return ComponentInstanceID::parse(text);
}

std::optional<ResolvedGroupMask> resolve_group_mask(const EditorApplication& app, std::string_view project,
                                                    std::string_view group, std::string_view mask) {
    const auto project_id = parse_project_reference(project);
    const auto group_id = intent::parse_reference<GroupID>(group);
    const auto mask_id = intent::parse_reference<MaskID>(mask);
    if (!project_id || !group_id || !mask_id) return std::nullopt;
    const Project* record = app.scene().projects.find(*project_id);
    const Group* group_record = record ? record->groups.find(*group_id) : nullptr;
    if (!group_record || !group_record->find_mask(*mask_id)) return std::nullopt;
    return ResolvedGroupMask{*project_id, *group_id, *mask_id, record};
}

std::optional<PathMorphSource> path_morph_source(const EditorApplication& app, const Scene& scene) {
    if (app.selection.size() != 1) return std::nullopt;
    const auto* layer = std::get_if<editor_core::LayerItem>(&app.selection.front());
    if (!layer || !layer->node.entity()) return std::nullopt;
    const Project* project = scene.projects.find(layer->project);
    const Entity* entity = project ? project->entities.find(*layer->node.entity()) : nullptr;
    const Shape* shape = entity ? entity->shape() : nullptr;
    const auto* path = shape ? std::get_if<document::PathGeometry>(&shape->geometry) : nullptr;
    if (!path) return std::nullopt;
    return PathMorphSource{layer->project, *layer->node.entity(), *path};
}

bool clip_target_accepts_tracks(const Project& project, HierarchyNode target, std::span<const PropertyTrack> tracks) {
    return std::ranges::all_of(
        tracks, [&](const PropertyTrack& track) { return track_applies(project, target, track.property); });
}

} // namespace corvane::editor
