#include "corvane_document/evaluation/visibility_overlap.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace corvane::document {
namespace {

double end_of(const AnimationClip& clip) { return clip.start_seconds + clip.duration_seconds; }

bool decides_visibility(const AnimationClip& clip) {
    if (clip.phase != ClipPhase::In && clip.phase != ClipPhase::Out) return false;
    return all_finite(clip.start_seconds, end_of(clip)) &&
           std::ranges::any_of(clip.tracks, [](const PropertyTrack& track) {
               return track.property.kind == PropertyKind::Visibility ||
                      (track.property.kind == PropertyKind::Opacity && track.blend == TrackBlend::Replace);
           });
}

} // namespace

std::vector<VisibilityClipOverlap> overlapping_visibility_clips(const ClipMap& clips) {
    std::vector<const ClipMap::Entry*> deciding;
    std::unordered_map<HierarchyNode, std::deque<const ClipMap::Entry*>> waiting_by_target;
    for (const auto& entry : clips) {
        if (!decides_visibility(entry.second)) continue;
        deciding.push_back(&entry);
        waiting_by_target[entry.second.target].push_back(&entry);
    }

    std::vector<VisibilityClipOverlap> overlaps;
    for (const auto* entry : deciding) {
        const auto& [id, clip] = *entry;
        auto& later = waiting_by_target[clip.target];
        later.pop_front();
        for (const auto* other : later) {
            if (other->second.start_seconds >= end_of(clip) || clip.start_seconds >= end_of(other->second)) continue;
            overlaps.push_back({clip.target, id, other->first});
            if (overlaps.size() == max_visibility_overlaps) return overlaps;
        }
    }
    return overlaps;
}

} // namespace corvane::document
