#pragma once

#include "corvane_document/types/animation_clip.hpp"

namespace corvane::document {

/// Moves the transform to the path's point at a clip progress and, for a following path, turns it along.
/// A path that is broken or has no length changes nothing.
void apply_motion_path(Transform& transform, const MotionPath& path, float progress);

} // namespace corvane::document
