#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "corvane_document/types/property_track.hpp"
#include "corvane_text_motion/recipes.hpp"

namespace corvane::text_motion::recipe {

// The vocabulary that the presets are written in: the named easings, tracks as lists of keys, and the clip that
// every recipe starts from.

using document::AnimatedProperty;
using document::ClipPhase;
using document::Color;
using document::Easing;
using document::KeyframeValue;
using document::PropertyKind;
using document::PropertyTrack;
using document::TrackBlend;

inline const Easing S = document::CubicBezierEasing{0.2f, 0, 0, 1};
inline const Easing O = document::CubicBezierEasing{0.34f, 1.56f, 0.64f, 1};
inline const Easing W = document::CubicBezierEasing{0.37f, 0, 0.63f, 1};
inline const Easing X = document::CubicBezierEasing{0.16f, 1, 0.3f, 1};
inline const Easing L = document::LinearEasing{};

/// A keyframe: its place in the clip, its value and the easing towards the next one.
struct Key {
    float position = 0;
    KeyframeValue value;
    Easing easing = L;
};

/// The last key always eases linearly, since nothing follows it.
PropertyTrack track(AnimatedProperty property, TrackBlend blend, std::initializer_list<Key> keys);
/// The same with every segment eased alike.
PropertyTrack track_eased(AnimatedProperty property, TrackBlend blend, const Easing& easing,
                          std::initializer_list<Key> keys);
/// From `first` at the start to `last` at the end.
PropertyTrack from_to(AnimatedProperty property, TrackBlend blend, float first, float last, const Easing& easing);
PropertyTrack fade_in();
PropertyTrack fade_out(const Easing& easing);

/// Starts at the unit's start, lasts the options' duration, anchored at the centre, held before and after.
document::AnimationClip clip(const RecipeInput& input, std::string name, ClipPhase phase,
                             std::vector<PropertyTrack> tracks);
/// Repeats every duration for as long as it lasts, and holds nothing outside it.
document::AnimationClip looping_clip(const RecipeInput& input, std::string name, std::vector<PropertyTrack> tracks);
/// The renderer's per-letter reveal, from 0 to 1 or back.
document::AnimationClip grapheme_reveal_clip(const RecipeInput& input, std::string name, ClipPhase phase,
                                             document::TextRevealStyle style, bool exit);

std::vector<RecipeClip> entrance_clips(const RecipeInput& input);
std::vector<RecipeClip> loop_clips(const RecipeInput& input);
std::vector<RecipeClip> exit_clips(const RecipeInput& input);

} // namespace corvane::text_motion::recipe
