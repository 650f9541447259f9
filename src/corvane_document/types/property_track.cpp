#include "corvane_document/types/property_track.hpp"

#include "corvane_document/types/find_by_id.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace corvane::document {
namespace {

using enum PropertyTrackError::Kind;

/// Every keyframe must already be known to hold a path.
Result<void, PropertyTrackError> validate_path_morphs(const std::vector<Keyframe>& keyframes) {
    for (std::size_t index = 1; index < keyframes.size(); ++index) {
        const auto morph = check_path_morph_compatibility(std::get<PathGeometry>(keyframes[index - 1].value),
                                                          std::get<PathGeometry>(keyframes[index].value));
        if (!morph) return fail(PropertyTrackError{PathMorphIncompatible, index, morph.error()});
    }
    return {};
}

} // namespace

Keyframe* PropertyTrack::find_keyframe(KeyframeID keyframe) { return find_by_id(keyframes, keyframe); }
const Keyframe* PropertyTrack::find_keyframe(KeyframeID keyframe) const { return find_by_id(keyframes, keyframe); }

void PropertyTrack::sort_keyframes() { std::ranges::stable_sort(keyframes, {}, &Keyframe::position); }

std::string describe(const PropertyTrackError& error) {
    switch (error.kind) {
    case PathMorphIncompatible:
        return fmt::format("path morph keyframe {} is incompatible: {}", error.keyframe, describe(error.morph));
    case KeyframePositionOutOfRange:
        return fmt::format("keyframe {} position must be between zero and one", error.keyframe);
    case KeyframeValueMismatch: return fmt::format("keyframe {} value does not match its property", error.keyframe);
    case PathMorphNeedsReplace: return "path morph tracks require replace blending";
    case DiscreteNeedsReplace: return "discrete animation tracks require replace blending";
    }
    std::unreachable();
}

Result<void, PropertyTrackError> validate_property_track(const PropertyTrack& track) {
    const bool is_path_morph = track.property.kind == PropertyKind::PathGeometry;
    if (track.blend != TrackBlend::Replace) {
        if (is_path_morph) return fail(PropertyTrackError{PathMorphNeedsReplace});
        if (is_discrete(track.property.kind)) return fail(PropertyTrackError{DiscreteNeedsReplace});
    }
    for (std::size_t index = 0; index < track.keyframes.size(); ++index) {
        const Keyframe& keyframe = track.keyframes[index];
        if (!in_unit_range(keyframe.position)) return fail(PropertyTrackError{KeyframePositionOutOfRange, index});
        if (!keyframe_value_matches_property(track.property, keyframe.value))
            return fail(PropertyTrackError{KeyframeValueMismatch, index});
    }
    if (is_path_morph) return validate_path_morphs(track.keyframes);
    return {};
}

bool keyframe_fits_track(const PropertyTrack& track, const Keyframe& keyframe) {
    return in_unit_range(keyframe.position) && keyframe_value_matches_property(track.property, keyframe.value) &&
           validate_easing(keyframe.easing);
}

bool track_accepts_keyframe(const PropertyTrack& track, const Keyframe& keyframe) {
    // No rule of a track depends on the order of its keyframes, so the copy need not be sorted.
    PropertyTrack changed = track;
    changed.keyframes.push_back(keyframe);
    return validate_property_track(changed).has_value();
}

bool track_accepts_keyframe_replacement(const PropertyTrack& track, KeyframeID keyframe, const KeyframeValue& value) {
    PropertyTrack changed = track;
    Keyframe* replaced = changed.find_keyframe(keyframe);
    if (!replaced) return false;
    replaced->value = value;
    return validate_property_track(changed).has_value();
}

} // namespace corvane::document
