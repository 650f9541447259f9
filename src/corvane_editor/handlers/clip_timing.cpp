#include "corvane_editor/handlers/clip_timing.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/playback.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

/// A start that is not negative, a positive duration, and an end within the hour; all finite.
bool is_valid_placement(double start, double duration) {
    const double end = start + duration;
    return std::isfinite(start) && start >= 0 && std::isfinite(duration) && duration > 0 && std::isfinite(end) &&
           end <= intent::max_timeline_seconds;
}

void replace_clip(EditContext& edit, const ClipTarget& target, AnimationClip clip) {
    edit.record_separate(EditProject{target.project, UpdateClip{target.clip, std::move(clip)}});
}

RepeatCount repeat_count(const intent::SetAnimationClipProperties& intent) {
    if (intent.repeat_infinite) return RepeatInfinite{};
    if (intent.repeat_count >= 2) return RepeatFinite{intent.repeat_count};
    return RepeatOnce{};
}

bool animates_scale_axes(const AnimationClip& clip) {
    return std::ranges::any_of(clip.tracks, [](const PropertyTrack& track) {
        return track.property.kind == PropertyKind::ScaleX || track.property.kind == PropertyKind::ScaleY;
    });
}

Position node_position(const Project& project, HierarchyNode node) {
    if (const auto group = node.group()) {
        const Group* record = project.groups.find(*group);
        return record ? record->transform.position : Position{};
    }
    const Entity* entity = project.entities.find(*node.entity());
    return entity ? entity->transform.position : Position{};
}

/// One open arc to the right.
PathGeometry default_motion_geometry() {
    PathNode from{{0, 0}, std::nullopt, Position{48, -64}};
    PathNode to{{160, 0}, Position{112, -64}, std::nullopt};
    return PathGeometry{{PathSubpath{{from, to}, false}}};
}

void translate(PathGeometry& geometry, Position offset) {
    const auto move = [&](Position& point) {
        point.x += offset.x;
        point.y += offset.y;
    };
    for (PathSubpath& subpath : geometry.subpaths) {
        for (PathNode& node : subpath.nodes) {
            move(node.position);
            if (node.in_handle) move(*node.in_handle);
            if (node.out_handle) move(*node.out_handle);
        }
    }
}

/// The one subpath with segments, when there is exactly one.
const PathSubpath* only_drawn_subpath(const PathGeometry& geometry) {
    const PathSubpath* found = nullptr;
    for (const PathSubpath& subpath : geometry.subpaths) {
        if (!subpath.has_segments()) continue;
        if (found) return nullptr;
        found = &subpath;
    }
    return found;
}

} // namespace

void handle(const intent::SetAnimationClipTiming& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target || !is_valid_placement(intent.start_seconds, intent.duration_seconds)) return;
    const AnimationClip& clip = *target->clip_record;
    if (clip.start_seconds == intent.start_seconds && clip.duration_seconds == intent.duration_seconds) return;
    // Every move of a drag carries the timeline's length, so that a drag that wanders past the end, lengthening the
    // timeline, and back merges into one step whose undo restores both.
    const double end = intent.start_seconds + intent.duration_seconds;
    const double length = std::max(target->project_record->timeline->settings.duration_seconds, end);
    edit.record(EditProject{target->project,
                            SetClipTiming{target->clip, intent.start_seconds, intent.duration_seconds, length}});
}

void handle(const intent::SetAnimationClipsTiming& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    if (!project) return;
    rework_project(
        edit, *project,
        [&](Project& copy) {
            Timeline& timeline = copy.timeline.edit();
            double length = timeline.settings.duration_seconds;
            for (const intent::AnimationTimingEdit& timing : intent.edits) {
                const auto id = intent::parse_reference<ClipID>(timing.animation);
                if (!id || !is_valid_placement(timing.start_seconds, timing.duration_seconds)) return false;
                AnimationClip* clip = timeline.clips.find(*id);
                if (!clip) return false;
                clip->start_seconds = timing.start_seconds;
                clip->duration_seconds = timing.duration_seconds;
                length = std::max(length, timing.start_seconds + timing.duration_seconds);
            }
            timeline.settings.duration_seconds = length;
            return true;
        },
        EmptyStep::Skip, ReworkStep::Merged);
}

void handle(const intent::SetAnimationClipProperties& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target || utf8::is_blank(intent.name)) return;
    const double start = intent.start_seconds, duration = intent.duration_seconds;
    if (!std::isfinite(start) || start < 0 || !std::isfinite(duration) || !(duration > 0)) return;
    // The inspector does not lengthen the timeline; only a drag does.
    if (!(start + duration <= target->project_record->timeline->settings.duration_seconds)) return;
    const auto& period = intent.repeat_period_seconds;
    if (period && (!std::isfinite(*period) || !(*period > 0))) return;
    AnimationClip clip = *target->clip_record;
    clip.name = intent.name;
    clip.phase = intent.phase;
    clip.anchor = intent.anchor;
    clip.start_seconds = start;
    clip.duration_seconds = duration;
    clip.repeat_period_seconds = period;
    clip.fill = {intent.fill_before, intent.fill_after};
    clip.repeat = {repeat_count(intent), intent.alternate};
    edit.record(EditProject{target->project, UpdateClip{target->clip, std::move(clip)}});
}

void handle(const intent::SplitAnimationScaleAxes& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target || animates_scale_axes(*target->clip_record)) return;
    AnimationClip clip = *target->clip_record;
    const auto uniform = std::ranges::find(clip.tracks, PropertyKind::Scale,
                                           [](const PropertyTrack& track) { return track.property.kind; });
    if (uniform == clip.tracks.end()) return;
    uniform->property = PropertyKind::ScaleX;
    PropertyTrack vertical = *uniform;
    vertical.property = PropertyKind::ScaleY;
    vertical.id = edit.new_id<TrackID>();
    for (Keyframe& keyframe : vertical.keyframes) keyframe.id = edit.new_id<KeyframeID>();
    clip.tracks.insert(std::next(uniform), std::move(vertical));
    replace_clip(edit, *target, std::move(clip));
}

void handle(const intent::SetAnimationMotionPath& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    const AnimationClip& clip = *target->clip_record;
    std::optional<MotionPath> path;
    if (intent.enabled) {
        const bool was_absolute = clip.motion_path && clip.motion_path->positioning == MotionPathPositioning::Absolute;
        path = clip.motion_path.value_or(MotionPath{.geometry = default_motion_geometry(), .easing = LinearEasing{}});
        path->positioning = intent.positioning;
        if (intent.positioning == MotionPathPositioning::Absolute && !was_absolute) {
            // An absolute path starts where its target stands.
            if (const PathSubpath* drawn = only_drawn_subpath(path->geometry)) {
                const Position start = drawn->nodes.front().position;
                const Position at = node_position(*target->project_record, clip.target);
                translate(path->geometry, {at.x - start.x, at.y - start.y});
            }
        }
        path->orientation = intent.follow_tangent ? MotionPathOrientation{FollowOrientation{0}}
                                                  : MotionPathOrientation{FixedOrientation{}};
    }
    if (path == clip.motion_path) return;
    edit.record(EditProject{target->project, SetClipMotionPath{target->clip, std::move(path)}});
}

void handle(const intent::SetAnimationTrackBlend& intent, EditContext& edit) {
    const auto target = resolve_track_reference(edit, intent.project, intent.animation, intent.track);
    if (!target) return;
    AnimationClip clip = *target->clip_record;
    clip.find_track(target->track)->blend = intent.blend;
    replace_clip(edit, *target, std::move(clip));
}

void handle(const intent::ReorderAnimationTrack& intent, EditContext& edit) {
    const auto target = resolve_track_reference(edit, intent.project, intent.animation, intent.track);
    if (!target) return;
    std::optional<TrackID> before;
    if (intent.before) {
        before = intent::parse_reference<TrackID>(*intent.before);
        if (!before || *before == target->track) return;
    }
    AnimationClip clip = *target->clip_record;
    const auto moved = std::ranges::find(clip.tracks, target->track, &PropertyTrack::id);
    PropertyTrack track = std::move(*moved);
    clip.tracks.erase(moved);
    if (before) {
        const auto place = std::ranges::find(clip.tracks, *before, &PropertyTrack::id);
        if (place == clip.tracks.end()) return;
        clip.tracks.insert(place, std::move(track));
    } else {
        clip.tracks.push_back(std::move(track));
    }
    if (clip == *target->clip_record) return;
    replace_clip(edit, *target, std::move(clip));
}

} // namespace corvane::editor
