#pragma once

#include "corvane_document/types/animation_clip.hpp"

namespace corvane::document {

/// Folds any number of seconds into the timeline, by its playback mode.
double timeline_time(const TimelineSettings& settings, double seconds);

/// How far, from 0 to 1, the clip's current cycle is at a timeline time; nothing while the clip has no effect.
std::optional<float> clip_progress(const AnimationClip& clip, double time);

} // namespace corvane::document
