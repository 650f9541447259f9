#include "corvane_document/project/record_ids.hpp"

namespace corvane::document {
namespace {

RecordIds collect(const EntityMap& entities, const GroupMap& groups, const ClipMap& clips,
                  const MediaTrackMap& media_tracks) {
    RecordIds ids;
    for (const auto& [id, entity] : entities) {
        ids.entities.insert(id);
        for (const WireEffectInstance& effect : entity.effects) ids.effects.insert(effect.id);
    }
    for (const auto& [id, group] : groups) {
        ids.groups.insert(id);
        for (const GroupMask& mask : group.masks) ids.masks.insert(mask.id);
    }
    for (const auto& [id, clip] : clips) {
        ids.animations.insert(id);
        if (clip.cohort) ids.cohorts.insert(clip.cohort->id);
        for (const PropertyTrack& track : clip.tracks) {
            ids.tracks.insert(track.id);
            for (const Keyframe& keyframe : track.keyframes) ids.keyframes.insert(keyframe.id);
        }
    }
    for (const MediaTrackID id : media_tracks.keys()) ids.media_tracks.insert(id);
    return ids;
}

} // namespace

RecordIds collect_record_ids(const Project& project) {
    return collect(project.entities, project.groups, project.timeline->clips, project.media_tracks);
}

RecordIds collect_record_ids(const DocumentFragment& fragment) {
    return collect(fragment.entities, fragment.groups, fragment.animations, fragment.media_tracks);
}

} // namespace corvane::document
