#pragma once

#include "corvane_document/project/project.hpp"

#include <unordered_set>

namespace corvane::document {

/// The ids in use in a project or a fragment, by kind.
struct RecordIds {
    std::unordered_set<EntityID> entities;
    std::unordered_set<EffectID> effects;
    std::unordered_set<MaskID> masks;
    std::unordered_set<GroupID> groups;
    std::unordered_set<ClipID> animations;
    std::unordered_set<MediaTrackID> media_tracks;
    std::unordered_set<CohortID> cohorts;
    std::unordered_set<TrackID> tracks;
    std::unordered_set<KeyframeID> keyframes;
};

RecordIds collect_record_ids(const Project& project);
RecordIds collect_record_ids(const DocumentFragment& fragment);

} // namespace corvane::document
