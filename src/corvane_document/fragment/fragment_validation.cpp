#include "corvane_document/fragment/fragment_validation.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/fragment/subtree_walk.hpp"
#include "corvane_document/media/asset_list.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace corvane::document {
namespace {

FragmentResult<> require(bool holds, std::string_view reason) {
    if (!holds) return invalid_fragment(reason);
    return {};
}

const Entity* find_entity(const DocumentFragment& fragment, HierarchyNode node) {
    return node.is_entity() ? fragment.entities.find(*node.entity()) : nullptr;
}

const Group* find_group(const DocumentFragment& fragment, HierarchyNode node) {
    return node.is_group() ? fragment.groups.find(*node.group()) : nullptr;
}

bool is_text(const Entity* entity) { return entity && entity->text(); }

FragmentResult<> check_hierarchy(const DocumentFragment& fragment) {
    CORVANE_TRY(require(!fragment.roots.empty(), "fragment must contain at least one root"));
    std::unordered_set<HierarchyNode> seen;
    const auto is_text_node = [&](HierarchyNode node) { return is_text(find_entity(fragment, node)); };
    const auto visit = [&](HierarchyNode node, bool closes_cycle) -> FragmentResult<const Group*> {
        if (node.is_entity()) {
            CORVANE_TRY(require(find_entity(fragment, node), "hierarchy references a missing entity"));
            CORVANE_TRY(require(seen.insert(node).second, "entity appears more than once in the hierarchy"));
            return nullptr;
        }
        const Group* group = find_group(fragment, node);
        CORVANE_TRY(require(group, "hierarchy references a missing group"));
        CORVANE_TRY(require(!closes_cycle, "group hierarchy contains a cycle"));
        CORVANE_TRY(require(seen.insert(node).second, "group appears more than once in the hierarchy"));
        if (std::holds_alternative<TextMotionUnits>(group->role) && !std::ranges::all_of(group->children, is_text_node))
            return invalid_fragment("text-motion groups require direct text entity children");
        return group;
    };
    CORVANE_TRY(walk_subtrees(fragment.roots, visit));
    return require(seen.size() == fragment.entities.size() + fragment.groups.size(),
                   "every payload record must be reachable from exactly one root");
}

FragmentResult<> check_3d_states(const DocumentFragment& fragment) {
    for (const auto& [id, state] : fragment.entities_3d) {
        const Entity* entity = fragment.entities.find(id);
        CORVANE_TRY(require(validate_entity_3d(state) && entity && !entity->image(),
                            "3D state must target a valid shape or text entity"));
    }
    return {};
}

FragmentResult<> check_effects(const DocumentFragment& fragment) {
    std::unordered_set<EffectID> seen;
    for (const Entity& entity : fragment.entities.values()) {
        for (const auto& [id, effect] : entity.effects) {
            CORVANE_TRY(
                require(!id.uuid.is_nil() && seen.insert(id).second, "effect IDs must be unique within a fragment"));
            CORVANE_TRY(require(validate_effect(effect).has_value(), "effect parameters must be valid"));
        }
    }
    return {};
}

FragmentResult<> check_masks(const DocumentFragment& fragment) {
    std::unordered_set<MaskID> seen;
    for (const Group& group : fragment.groups.values()) {
        CORVANE_TRY(require(group.masks.size() <= max_group_masks, "group mask stack exceeds the supported maximum"));
        for (const GroupMask& mask : group.masks) {
            CORVANE_TRY(require(seen.insert(mask.id).second && validate_group_mask(mask),
                                "mask identities and parameters must be valid"));
        }
    }
    return {};
}

FragmentResult<> check_3d_target(const DocumentFragment& fragment, HierarchyNode target, PropertyKind property) {
    const bool extrudes = property == PropertyKind::ExtrusionDepth;
    if (!target.is_entity())
        return invalid_fragment(extrudes ? "extrusion tracks require a shape target"
                                         : "3D tracks require an entity target");
    // An image with a 3D state has been refused by now.
    return require(fragment.entities_3d.contains(*target.entity()),
                   extrudes ? "extrusion tracks require a 3D shape target" : "3D tracks require enabled 3D state");
}

FragmentResult<> check_mask_target(const Group* group, const MaskProperty& property) {
    CORVANE_TRY(require(group, "mask tracks require their owning group target"));
    const GroupMask* mask = group->find_mask(property.mask);
    CORVANE_TRY(require(mask, "mask track targets a mask outside its group"));
    return require(property.parameter != MaskParameter::Opacity || mask->kind == MaskMode::Alpha,
                   "mask opacity tracks require an alpha mask");
}

FragmentResult<> check_track_target(const DocumentFragment& fragment, HierarchyNode target,
                                    const AnimatedProperty& property) {
    const Entity* entity = find_entity(fragment, target);
    switch (property_info(property.kind).target) {
    case PropertyTarget::Any:
    case PropertyTarget::Node: break;
    case PropertyTarget::Entity3d: return check_3d_target(fragment, target, property.kind);
    case PropertyTarget::Entity: return require(entity, "width and height tracks require an entity target");
    case PropertyTarget::Text:
        return require(is_text(entity), "typography and text tracks require a text entity target");
    case PropertyTarget::PathShape:
        CORVANE_TRY(require(entity, "path morph tracks require an entity target"));
        return require(entity->shape() && std::holds_alternative<PathGeometry>(entity->shape()->geometry),
                       "path morph tracks require a path shape target");
    case PropertyTarget::Effect:
        CORVANE_TRY(require(entity, "group animation cannot target an entity effect"));
        return require(entity->find_effect(property.effect.effect),
                       "effect track targets an effect outside its entity");
    case PropertyTarget::Mask: return check_mask_target(find_group(fragment, target), property.mask);
    }
    return {};
}

FragmentResult<> check_clips(const DocumentFragment& fragment) {
    std::unordered_map<CohortID, std::string_view> cohort_names;
    std::unordered_set<TrackID> tracks;
    std::unordered_set<KeyframeID> keyframes;
    for (const AnimationClip& clip : fragment.animations.values()) {
        CORVANE_TRY(require(find_entity(fragment, clip.target) || find_group(fragment, clip.target),
                            "animation target is outside the hierarchy closure"));
        if (clip.cohort) {
            const auto& [id, name] = *clip.cohort;
            CORVANE_TRY(require(!utf8::is_blank(name), "animation cohort names must not be empty"));
            CORVANE_TRY(require(cohort_names.try_emplace(id, name).first->second == name,
                                "one animation cohort ID must have one display name"));
        }
        for (const PropertyTrack& track : clip.tracks) {
            CORVANE_TRY(require(validate_property_track(track).has_value(),
                                "animation track values or path morph topology are invalid"));
            CORVANE_TRY(check_track_target(fragment, clip.target, track.property));
            CORVANE_TRY(require(tracks.insert(track.id).second, "track IDs must be unique within a fragment"));
            for (const Keyframe& keyframe : track.keyframes)
                CORVANE_TRY(
                    require(keyframes.insert(keyframe.id).second, "keyframe IDs must be unique within a fragment"));
        }
    }
    return {};
}

FragmentResult<> check_media(const DocumentFragment& fragment) {
    std::unordered_set<ContentID> played;
    for (const MediaTrack& track : fragment.media_tracks.values()) {
        CORVANE_TRY(require(track.entity.has_value(), "fragments cannot contain unbound audio tracks"));
        CORVANE_TRY(require(fragment.entities.contains(*track.entity),
                            "media track targets an entity outside the hierarchy closure"));
        const MediaAsset* asset = find_asset(fragment.media, track.asset);
        CORVANE_TRY(require(asset, "media track references a missing asset"));
        CORVANE_TRY(
            require(validate_media_track(track, *asset, fragment.entities).has_value(), "media track is invalid"));
        played.insert(track.asset);
    }
    return require(
        std::ranges::all_of(fragment.media, [&](const MediaAsset& asset) { return played.contains(asset.id); }),
        "fragment contains an unreferenced media asset");
}

} // namespace

FragmentResult<> validate_document_fragment(const DocumentFragment& fragment) {
    if (fragment.version != current_fragment_version)
        return fail(FragmentError{.kind = FragmentError::Kind::UnsupportedVersion, .found = fragment.version});
    for (const auto check : {check_hierarchy, check_3d_states, check_effects, check_masks, check_clips, check_media})
        CORVANE_TRY(check(fragment));
    return {};
}

} // namespace corvane::document
