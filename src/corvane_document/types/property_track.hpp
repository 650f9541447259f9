#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/animated_property.hpp"
#include "corvane_document/types/keyframe.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::document {

/// How a sampled value combines with the value that the property has so far.
enum class TrackBlend : std::uint8_t { Replace, Add, Multiply };
inline constexpr auto track_blend_words = word_table<TrackBlend>({
    {TrackBlend::Replace, "replace"},
    {TrackBlend::Add, "add"},
    {TrackBlend::Multiply, "multiply"},
});

struct PropertyTrack {
    TrackID id;
    AnimatedProperty property;
    TrackBlend blend = TrackBlend::Replace;
    std::vector<Keyframe> keyframes;

    Keyframe* find_keyframe(KeyframeID keyframe);
    const Keyframe* find_keyframe(KeyframeID keyframe) const;
    /// By position; keyframes at one position keep their order.
    void sort_keyframes();

    bool operator==(const PropertyTrack&) const = default;
};

struct PropertyTrackError {
    enum class Kind : std::uint8_t {
        PathMorphIncompatible,
        KeyframePositionOutOfRange,
        KeyframeValueMismatch,
        PathMorphNeedsReplace,
        DiscreteNeedsReplace,
    };
    Kind kind = Kind::PathMorphIncompatible;
    std::size_t keyframe = 0;
    PathMorphError morph; ///< The reason for `PathMorphIncompatible`.
    bool operator==(const PropertyTrackError&) const = default;
};
std::string describe(const PropertyTrackError& error);

Result<void, PropertyTrackError> validate_property_track(const PropertyTrack& track);
/// The keyframe's position, value and easing suit the track, whatever keyframes it already holds.
bool keyframe_fits_track(const PropertyTrack& track, const Keyframe& keyframe);
/// The track stays valid with the keyframe sorted into it.
bool track_accepts_keyframe(const PropertyTrack& track, const Keyframe& keyframe);
/// The track holds the keyframe, and stays valid with that keyframe's value replaced.
bool track_accepts_keyframe_replacement(const PropertyTrack& track, KeyframeID keyframe, const KeyframeValue& value);

} // namespace corvane::document
