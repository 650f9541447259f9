#include "corvane_document/fragment/fragment_import.hpp"

#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/fragment/id_translation.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/record_ids.hpp"
#include "corvane_document/project/tree_editing.hpp"

#include <limits>

namespace corvane::document {
namespace {

struct FreshIds {
    FragmentImport mapping;
    /// For the sources of text-motion groups that are not in the fragment themselves.
    IdMapping<EntityID> outside_sources;
};

/// Hands out ids that no record of the project, nor an earlier draw, uses. The order of the draws is fixed, so that
/// one seed gives one import.
class IdDraw {
public:
    IdDraw(const Project& project, IdSource& ids) : used_(collect_record_ids(project)), ids_(ids) {}

    template <class ID>
    void operator()(ID original, IdMapping<ID>& mapping, std::unordered_set<ID> RecordIds::*kind) {
        if (mapping.contains(original)) return;
        ID fresh = ids_.next<ID>();
        while (!(used_.*kind).insert(fresh).second) fresh = ids_.next<ID>();
        mapping.insert(original, fresh);
    }

private:
    RecordIds used_;
    IdSource& ids_;
};

FreshIds draw_fresh_ids(const Project& project, const DocumentFragment& fragment, IdSource& ids) {
    IdDraw draw(project, ids);
    FreshIds fresh;
    FragmentImport& mapping = fresh.mapping;
    mapping.entities.reserve(fragment.entities.size());
    mapping.groups.reserve(fragment.groups.size());
    mapping.animations.reserve(fragment.animations.size());
    mapping.media_tracks.reserve(fragment.media_tracks.size());

    for (const EntityID id : fragment.entities.keys()) draw(id, mapping.entities, &RecordIds::entities);
    for (const Entity& entity : fragment.entities.values())
        for (const WireEffectInstance& effect : entity.effects) draw(effect.id, mapping.effects, &RecordIds::effects);
    for (const Group& group : fragment.groups.values())
        for (const GroupMask& mask : group.masks) draw(mask.id, mapping.masks, &RecordIds::masks);
    for (const Group& group : fragment.groups.values()) {
        const auto* units = std::get_if<TextMotionUnits>(&group.role);
        if (units && !mapping.entities.contains(units->source_entity))
            draw(units->source_entity, fresh.outside_sources, &RecordIds::entities);
    }
    for (const GroupID id : fragment.groups.keys()) draw(id, mapping.groups, &RecordIds::groups);
    for (const ClipID id : fragment.animations.keys()) draw(id, mapping.animations, &RecordIds::animations);
    for (const MediaTrackID id : fragment.media_tracks.keys()) draw(id, mapping.media_tracks, &RecordIds::media_tracks);
    for (const AnimationClip& clip : fragment.animations.values())
        if (clip.cohort) draw(clip.cohort->id, mapping.cohorts, &RecordIds::cohorts);
    for (const AnimationClip& clip : fragment.animations.values()) {
        for (const PropertyTrack& track : clip.tracks) {
            draw(track.id, mapping.tracks, &RecordIds::tracks);
            for (const Keyframe& keyframe : track.keyframes)
                draw(keyframe.id, mapping.keyframes, &RecordIds::keyframes);
        }
    }
    return fresh;
}

/// `id` becomes its copy's; false when the import has none.
template <class ID>
bool remap(ID& id, const IdMapping<ID>& mapping) {
    return translate_id(id, mapping);
}

FragmentResult<> require(bool resolved, std::string_view reason) {
    if (!resolved) return invalid_fragment(reason);
    return {};
}

FragmentResult<> remap_node(HierarchyNode& node, const FragmentImport& mapping) {
    if (auto id = node.entity()) {
        CORVANE_TRY(require(remap(*id, mapping.entities), "hierarchy entity ID was not remapped"));
        node = *id;
    } else {
        auto group = *node.group();
        CORVANE_TRY(require(remap(group, mapping.groups), "hierarchy group ID was not remapped"));
        node = group;
    }
    return {};
}

FragmentResult<> insert_entities(Project& project, const DocumentFragment& fragment, const FragmentImport& mapping) {
    for (const auto& [id, entity] : fragment.entities) {
        Entity copy = entity;
        for (WireEffectInstance& effect : copy.effects)
            CORVANE_TRY(require(remap(effect.id, mapping.effects), "effect ID was not remapped"));
        project.entities.insert(mapping.entities.at(id), std::move(copy));
    }
    for (const auto& [id, state] : fragment.entities_3d) {
        EntityID copy_id = id;
        CORVANE_TRY(require(remap(copy_id, mapping.entities), "3D state targets a missing entity"));
        project.entities_3d.insert(copy_id, state);
    }
    return {};
}

FragmentResult<> remap_role(GroupRole& role, const FreshIds& fresh) {
    auto* units = std::get_if<TextMotionUnits>(&role);
    if (!units || remap(units->source_entity, fresh.mapping.entities)) return {};
    return require(remap(units->source_entity, fresh.outside_sources), "text-motion source identity was not remapped");
}

FragmentResult<> insert_groups(Project& project, const DocumentFragment& fragment, const FreshIds& fresh) {
    const FragmentImport& mapping = fresh.mapping;
    for (const auto& [id, group] : fragment.groups) {
        Group copy = group;
        CORVANE_TRY(remap_role(copy.role, fresh));
        for (HierarchyNode& child : copy.children) CORVANE_TRY(remap_node(child, mapping));
        for (GroupMask& mask : copy.masks)
            CORVANE_TRY(require(remap(mask.id, mapping.masks), "mask ID was not remapped"));
        project.groups.insert(mapping.groups.at(id), std::move(copy));
    }
    return {};
}

FragmentResult<> place_roots(Project& project, const DocumentFragment& fragment, FreshIds& fresh,
                             const FragmentDestination& destination) {
    std::vector<HierarchyNode>& roots = fresh.mapping.roots;
    for (HierarchyNode root : fragment.roots) {
        CORVANE_TRY(remap_node(root, fresh.mapping));
        roots.push_back(root);
    }
    constexpr std::size_t last_index = std::numeric_limits<std::size_t>::max();
    for (std::size_t offset = 0; offset < roots.size(); ++offset) {
        const std::size_t index = destination.index > last_index - offset ? last_index : destination.index + offset;
        CORVANE_TRY(require(insert_node(project, roots[offset], destination.parent, index),
                            "remapped hierarchy root could not be inserted"));
    }
    return {};
}

FragmentResult<> remap_track(PropertyTrack& track, const FragmentImport& mapping) {
    AnimatedProperty& property = track.property;
    if (property.kind == PropertyKind::Effect)
        CORVANE_TRY(require(remap(property.effect.effect, mapping.effects), "effect track target was not remapped"));
    if (property.kind == PropertyKind::Mask)
        CORVANE_TRY(require(remap(property.mask.mask, mapping.masks), "mask track target was not remapped"));
    CORVANE_TRY(require(remap(track.id, mapping.tracks), "track ID was not remapped"));
    for (Keyframe& keyframe : track.keyframes)
        CORVANE_TRY(require(remap(keyframe.id, mapping.keyframes), "keyframe ID was not remapped"));
    return {};
}

FragmentResult<> remap_target(HierarchyNode& target, const FragmentImport& mapping) {
    if (auto id = target.entity()) {
        CORVANE_TRY(require(remap(*id, mapping.entities), "animation targets a missing entity"));
        target = *id;
    } else {
        auto group = *target.group();
        CORVANE_TRY(require(remap(group, mapping.groups), "animation targets a missing group"));
        target = group;
    }
    return {};
}

FragmentResult<> insert_clips(Project& project, const DocumentFragment& fragment, const FragmentImport& mapping) {
    ClipMap& clips = project.timeline.edit().clips;
    for (const auto& [id, clip] : fragment.animations) {
        AnimationClip copy = clip;
        if (copy.cohort)
            CORVANE_TRY(require(remap(copy.cohort->id, mapping.cohorts), "animation cohort ID was not remapped"));
        CORVANE_TRY(remap_target(copy.target, mapping));
        for (PropertyTrack& track : copy.tracks) CORVANE_TRY(remap_track(track, mapping));
        clips.insert(mapping.animations.at(id), std::move(copy));
    }
    return {};
}

FragmentResult<> insert_media(Project& project, const DocumentFragment& fragment, const FragmentImport& mapping) {
    // An asset whose bytes the project already holds is not copied again, under whatever name it came.
    for (const MediaAsset& asset : fragment.media)
        CORVANE_TRY(require(share_media_asset(project.media, asset).has_value(), "media asset could not be inserted"));
    for (const auto& [id, track] : fragment.media_tracks) {
        MediaTrack copy = track;
        CORVANE_TRY(require(copy.entity.has_value(), "fragment media track has no visual target"));
        CORVANE_TRY(require(remap(*copy.entity, mapping.entities), "media track targets a missing entity"));
        const MediaAsset* asset = find_asset(project.media, copy.asset);
        CORVANE_TRY(require(asset != nullptr, "media track references a missing asset"));
        CORVANE_TRY(
            require(validate_media_track(copy, *asset, project.entities).has_value(), "media track is invalid"));
        project.media_tracks.insert(mapping.media_tracks.at(id), std::move(copy));
    }
    return {};
}

} // namespace

FragmentResult<FragmentImport> import_document_fragment(Project& project, const DocumentFragment& fragment,
                                                        const FragmentDestination& destination, IdSource& ids) {
    CORVANE_TRY(validate_document_fragment(fragment));
    if (!find_children(project, destination.parent))
        return fail(FragmentError{.kind = FragmentError::Kind::MissingDestinationGroup, .node = *destination.parent});

    FreshIds fresh = draw_fresh_ids(project, fragment, ids);
    // Copying a project shares its payloads, and the copy is dropped if anything below refuses.
    Project copy = project;
    CORVANE_TRY(insert_entities(copy, fragment, fresh.mapping));
    CORVANE_TRY(insert_groups(copy, fragment, fresh));
    CORVANE_TRY(place_roots(copy, fragment, fresh, destination));
    CORVANE_TRY(insert_clips(copy, fragment, fresh.mapping));
    CORVANE_TRY(insert_media(copy, fragment, fresh.mapping));
    project = std::move(copy);
    return std::move(fresh.mapping);
}

} // namespace corvane::document
