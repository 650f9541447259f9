#pragma once

#include "corvane_document/types/property_track.hpp"

#include <limits>

namespace corvane::document {

/// The values that an animated number may take, and what stands in for one that is not finite.
struct ScalarRange {
    float fallback = 0;
    float min = std::numeric_limits<float>::lowest();
    float max = std::numeric_limits<float>::max();
};

inline constexpr ScalarRange any_scalar;
inline constexpr ScalarRange non_negative_scalar{.min = 0};
inline constexpr ScalarRange unit_scalar{.min = 0, .max = 1};
inline constexpr ScalarRange opacity_scalar{.fallback = 1, .min = 0, .max = 1};
inline constexpr ScalarRange positive_scalar{.fallback = 1, .min = std::numeric_limits<float>::epsilon()};

/// Both bring `value` into its range and then blend the sample onto it. A sample of another kind is ignored,
/// and so is a result that is not finite.
void blend_scalar(float& value, const KeyframeValue& sample, TrackBlend blend, const ScalarRange& range);
void blend_color(Color& value, const KeyframeValue& sample, TrackBlend blend);

} // namespace corvane::document
