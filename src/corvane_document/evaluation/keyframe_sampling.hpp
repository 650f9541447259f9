#pragma once

#include "corvane_document/types/keyframe.hpp"

#include <span>

namespace corvane::document {

/// The value of a track at a clip progress. Nothing for an empty track, or between keyframes that cannot be
/// interpolated: different kinds, paths of different structure, counters of different formats.
std::optional<KeyframeValue> sample_property_track(std::span<const Keyframe> keyframes, float progress);

} // namespace corvane::document
