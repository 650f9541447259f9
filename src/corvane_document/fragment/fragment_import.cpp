#include "corvane_document/fragment/fragment_import.hpp"

#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/fragment/id_translation.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/record_ids.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

struct FreshIds {
    FragmentImport mapping;
    /// For the sources of text-motion groups that are not in the fragment themselves.
    IdMapping<EntityID> outside_sources;
};

FreshIds draw_fresh_ids(const Project& project, const DocumentFragment& fragment, IdSource& ids) {
    const auto draw = [&]<class ID>(ID original, IdMapping<ID>& mapping, std::unordered_set<ID>& in_use) {
        if (mapping.contains(original)) return;
        ID fresh = ids.next<ID>();
        while (!in_use.insert(fresh).second) fresh = ids.next<ID>();
        mapping.insert(original, fresh);
    };

    RecordIds used = collect_record_ids(project);
    FreshIds fresh;
    FragmentImport& mapping = fresh.mapping;
    for (const auto& [id, entity] : fragment.entities) {
        draw(id, mapping.entities, used.entities);
        for (const WireEffectInstance& effect : entity.effects) draw(effect.id, mapping.effects, used.effects);
    }
    for (const auto& [id, group] : fragment.groups) {
        draw(id, mapping.groups, used.groups);
        for (const GroupMask& mask : group.masks) draw(mask.id, mapping.masks, used.masks);
        const auto* units = std::get_if<TextMotionUnits>(&group.role);
        if (units && !mapping.entities.contains(units->source_entity))
            draw(units->source_entity, fresh.outside_sources, used.entities);
    }
    for (const auto& [id, clip] : fragment.animations) {
        draw(id, mapping.animations, used.animations);
        if (clip.cohort) draw(clip.cohort->id, mapping.cohorts, used.cohorts);
        for (const PropertyTrack& track : clip.tracks) {
            draw(track.id, mapping.tracks, used.tracks);
            for (const Keyframe& keyframe : track.keyframes) draw(keyframe.id, mapping.keyframes, used.keyframes);
        }
    }
    for (const MediaTrackID id : fragment.media_tracks.keys()) draw(id, mapping.media_tracks, used.media_tracks);
    return fresh;
}

template <class Record>
Record translated(Record record, const FragmentImport& mapping) {
    invariant(translate_ids(record, mapping), "a valid fragment refers only to its own records");
    return record;
}

void insert_layers(Project& project, const DocumentFragment& fragment, const FreshIds& fresh) {
    const FragmentImport& mapping = fresh.mapping;
    for (const auto& [id, entity] : fragment.entities)
        project.entities.insert(mapping.entities.at(id), translated(entity, mapping));
    for (const auto& [id, state] : fragment.entities_3d) project.entities_3d.insert(mapping.entities.at(id), state);
    for (const auto& [id, group] : fragment.groups) {
        Group& copy = project.groups.insert(mapping.groups.at(id), translated(group, mapping));
        auto* units = std::get_if<TextMotionUnits>(&copy.role);
        if (units && !translate_id(units->source_entity, mapping.entities))
            units->source_entity = fresh.outside_sources.at(units->source_entity);
    }
    for (const auto& [id, clip] : fragment.animations)
        project.timeline.edit().clips.insert(mapping.animations.at(id), translated(clip, mapping));
    for (const auto& [id, track] : fragment.media_tracks)
        project.media_tracks.insert(mapping.media_tracks.at(id), translated(track, mapping));
}

} // namespace

FragmentResult<FragmentImport> import_document_fragment(Project& project, const DocumentFragment& fragment,
                                                        const FragmentDestination& destination, IdSource& ids) {
    CORVANE_TRY(validate_document_fragment(fragment));
    if (!find_children(project, destination.parent))
        return fail(FragmentError{.kind = FragmentError::Kind::MissingDestinationGroup, .node = *destination.parent});

    // Media is the only thing that a valid fragment can still be refused for, so nothing changes before it is in.
    std::vector<MediaAsset> media = project.media;
    for (const MediaAsset& asset : fragment.media)
        if (!insert_media_asset(media, asset)) return invalid_fragment("media asset could not be inserted");
    project.media = std::move(media);

    FreshIds fresh = draw_fresh_ids(project, fragment, ids);
    insert_layers(project, fragment, fresh);

    auto& roots = fresh.mapping.roots;
    for (const HierarchyNode root : fragment.roots) roots.push_back(translated(root, fresh.mapping));
    auto& siblings = *find_children(project, destination.parent);
    siblings.insert(siblings.begin() + std::min(destination.index, siblings.size()), roots.begin(), roots.end());
    return std::move(fresh.mapping);
}

} // namespace corvane::document
