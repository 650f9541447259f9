#pragma once

#include "corvane_document/types/animated_property.hpp"

#include <optional>

// What the user may put on a keyframe: narrower than what a document may hold.

namespace corvane::editor_core {

/// Two keyframes of one track closer than this share a position.
inline constexpr float same_position_tolerance = 1.1920929e-7f;

/// The keyframe position of a time inside the clip, both ends included. None for a time outside it, or for a clip
/// whose timing is not finite or that lasts no time.
std::optional<float> keyframe_position_in_clip(double start_seconds, double duration_seconds, double time);

/// A finite value within the property's range; false for every property that is not a scalar.
bool is_valid_scalar_for_property(const document::AnimatedProperty& property, float value);

} // namespace corvane::editor_core
