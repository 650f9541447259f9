#pragma once

#include "corvane_document/types/keyframe.hpp"

namespace corvane::document {

/// Clamps to 0..1; a value that is not finite counts as 0.
float clamp_progress(float progress);

/// Shapes a progress of 0..1. A Bezier easing may overshoot that range.
float ease_progress(const Easing& easing, float progress);

} // namespace corvane::document
