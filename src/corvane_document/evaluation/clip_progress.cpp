#include "corvane_document/evaluation/clip_progress.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

double cycle_count(const AnimationClip& clip) {
    if (const auto* finite = std::get_if<RepeatFinite>(&clip.repeat.count)) return std::max(finite->cycles, 1u);
    if (std::holds_alternative<RepeatOnce>(clip.repeat.count)) return 1;
    const double period = clip.repeat_period_seconds.value_or(0);
    return std::isfinite(period) && period > 0 ? clip.duration_seconds / period : 1;
}

float final_progress(const ClipRepeat& repeat) {
    const auto* finite = std::get_if<RepeatFinite>(&repeat.count);
    const bool ends_backwards = finite && repeat.alternate && std::max(finite->cycles, 1u) % 2 == 0;
    return ends_backwards ? 0 : 1;
}

} // namespace

double timeline_time(const TimelineSettings& settings, double seconds) {
    const double duration = settings.duration_seconds;
    if (!all_finite(duration, seconds) || duration <= 0 || seconds <= 0) return 0;
    if (settings.playback == TimelinePlayback::Loop) return std::fmod(seconds, duration);

    const double round_trip = 2 * duration;
    if (settings.playback == TimelinePlayback::Once || !std::isfinite(round_trip)) return std::min(seconds, duration);
    const double time = std::fmod(seconds, round_trip);
    return time > duration ? round_trip - time : time;
}

std::optional<float> clip_progress(const AnimationClip& clip, double time) {
    if (!all_finite(time, clip.start_seconds, clip.duration_seconds) || clip.duration_seconds <= 0) return std::nullopt;
    const double elapsed = time - clip.start_seconds;
    if (elapsed < 0) return clip.fill.before ? std::optional(0.0f) : std::nullopt;
    if (elapsed >= clip.duration_seconds)
        return clip.fill.after ? std::optional(final_progress(clip.repeat)) : std::nullopt;

    const double cycles = elapsed / clip.duration_seconds * cycle_count(clip);
    if (!std::isfinite(cycles)) return 0.0f;
    const double completed = std::floor(cycles);
    const bool backwards = clip.repeat.alternate && std::fmod(completed, 2) == 1;
    return static_cast<float>(backwards ? 1 - (cycles - completed) : cycles - completed);
}

} // namespace corvane::document
