#include "corvane_document/types/animation_clip.hpp"

#include "corvane_document/types/find_by_id.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {
namespace {

bool is_finite_motion_path(const MotionPath& path) {
    const auto* follow = std::get_if<FollowOrientation>(&path.orientation);
    return is_finite(path.geometry) && is_finite(path.easing) && (!follow || std::isfinite(follow->offset_radians));
}

bool is_finite_track(const PropertyTrack& track) {
    return std::ranges::all_of(track.keyframes, [](const Keyframe& keyframe) {
        return std::isfinite(keyframe.position) && is_finite_value(keyframe.value) && is_finite(keyframe.easing);
    });
}

} // namespace

bool is_valid(const MotionPath& path) {
    return is_finite_motion_path(path) && validate_easing(path.easing) &&
           std::ranges::count_if(path.geometry.subpaths, &PathSubpath::has_segments) == 1;
}

PropertyTrack* AnimationClip::find_track(TrackID track) { return find_by_id(tracks, track); }
const PropertyTrack* AnimationClip::find_track(TrackID track) const { return find_by_id(tracks, track); }

PropertyTrack* AnimationClip::find_track(const AnimatedProperty& property) {
    return const_cast<PropertyTrack*>(std::as_const(*this).find_track(property));
}

const PropertyTrack* AnimationClip::find_track(const AnimatedProperty& property) const {
    const auto found = std::ranges::find(tracks, property, &PropertyTrack::property);
    return found == tracks.end() ? nullptr : &*found;
}

bool is_valid_clip_timing(double start_seconds, double duration_seconds) {
    return is_finite_and_not_negative(start_seconds) && is_finite_and_positive(duration_seconds);
}

bool has_valid_timing(const AnimationClip& clip) {
    return is_valid_clip_timing(clip.start_seconds, clip.duration_seconds) &&
           (!clip.repeat_period_seconds || is_finite_and_positive(*clip.repeat_period_seconds));
}

bool is_finite(const AnimationClip& clip) {
    return all_finite(clip.start_seconds, clip.duration_seconds, clip.repeat_period_seconds.value_or(0)) &&
           (!clip.motion_path || is_finite_motion_path(*clip.motion_path)) &&
           (!clip.text_transition || is_finite(*clip.text_transition)) &&
           (!clip.text_reveal || is_finite(*clip.text_reveal)) && std::ranges::all_of(clip.tracks, is_finite_track);
}

bool is_valid(const TimelineSettings& settings) {
    return is_finite_and_positive(settings.duration_seconds) && is_finite_and_positive(settings.frames_per_second);
}

} // namespace corvane::document
