#include "corvane_editor/handlers/path_morph.hpp"

#include "corvane_editor/references/references.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <ranges>

namespace corvane::editor {
namespace {

using namespace document;

constexpr std::string_view morph_notice = "morph";
constexpr std::string_view path_morph_clip_name = "Path morph";
constexpr double shortest_morph_seconds = 0.05;
/// A capture this close to a keyframe replaces its path rather than adding one beside it.
constexpr float same_position_tolerance = 1.1920929e-7f;

struct Morph {
    ClipID clip;
    const AnimationClip* clip_record;
    const PropertyTrack* track;
};

/// The path track of the latest clip on the entity that has one.
std::optional<Morph> find_morph(const Project& project, EntityID entity) {
    const ClipMap& clips = project.timeline->clips;
    for (const auto& [id, clip] : std::views::reverse(clips)) {
        if (clip.target != HierarchyNode(entity)) continue;
        if (const PropertyTrack* track = clip.find_track(PropertyKind::PathGeometry)) return Morph{id, &clip, track};
    }
    return std::nullopt;
}

const PathGeometry* first_path(const PropertyTrack& track) {
    for (const Keyframe& keyframe : track.keyframes)
        if (const auto* path = std::get_if<PathGeometry>(&keyframe.value)) return path;
    return nullptr;
}

void morph_error(EditContext& edit, std::string message) {
    edit.notice(morph_notice, notice_error, std::move(message));
}

} // namespace

void handle(const intent::CreatePathMorph&, EditContext& edit) {
    const auto source = path_morph_source(edit.app, edit.projected_scene());
    if (!source) return morph_error(edit, "Select one path shape before creating a morph");
    const Project& project = *edit.projected_project(source->project);
    if (find_morph(project, source->entity))
        return morph_error(edit, "This path already has a morph. Move the playhead and capture the current path.");
    const double duration = std::max(project.timeline->settings.duration_seconds, shortest_morph_seconds);
    const double playhead = project_playhead_time(edit.app.playback, source->project);
    const auto position = static_cast<float>(std::clamp(playhead / duration, 0.0, 1.0));
    AnimationClip clip{
        .name = edit.app.program_names(path_morph_clip_name),
        .target = source->entity,
        .phase = ClipPhase::Custom,
        .anchor = ClipAnchor::Center,
        .start_seconds = 0,
        .duration_seconds = duration,
        .fill = {true, true},
        .repeat = {RepeatOnce{}, false},
    };
    PropertyTrack track{edit.new_id<TrackID>(), PropertyKind::PathGeometry, TrackBlend::Replace, {}};
    track.keyframes.push_back({edit.new_id<KeyframeID>(), position, source->path, LinearEasing{}});
    clip.tracks.push_back(std::move(track));
    edit.record_separate(EditProject{source->project, AddClip{edit.new_id<ClipID>(), std::move(clip)}});
    edit.notice(morph_notice, notice_success, "Created path morph. Edit the path, move the playhead, then capture it.");
}

void handle(const intent::CapturePathMorph&, EditContext& edit) {
    const auto source = path_morph_source(edit.app, edit.projected_scene());
    if (!source) return morph_error(edit, "Select the path shape whose geometry you want to capture");
    const auto morph = find_morph(*edit.projected_project(source->project), source->entity);
    if (!morph) return morph_error(edit, "Create a path morph before capturing another path");
    const PathGeometry* reference = first_path(*morph->track);
    if (!reference) return;
    if (const auto fits = check_path_morph_compatibility(*reference, source->path); !fits)
        return morph_error(edit, fmt::format("Cannot capture this path: {}. Match its contours, closure, nodes, and "
                                             "handles.",
                                             describe(fits.error())));
    const double playhead = project_playhead_time(edit.app.playback, source->project);
    const double start = morph->clip_record->start_seconds, duration = morph->clip_record->duration_seconds;
    const bool inside = std::isfinite(playhead) && std::isfinite(start) && std::isfinite(duration) && duration > 0 &&
                        start <= playhead && playhead <= start + duration;
    if (!inside) return morph_error(edit, "Move the playhead inside the morph clip before capturing");
    const float position = static_cast<float>(playhead - start) / static_cast<float>(duration);
    const TrackID track = morph->track->id;
    const auto& keyframes = morph->track->keyframes;
    const auto same = std::ranges::find_if(keyframes, [&](const Keyframe& keyframe) {
        return std::abs(keyframe.position - position) <= same_position_tolerance;
    });
    if (same != keyframes.end()) {
        edit.record_separate(
            EditProject{source->project, SetKeyframeValue{morph->clip, track, same->id, source->path}});
    } else {
        const auto index = static_cast<std::size_t>(
            std::ranges::count_if(keyframes, [&](const Keyframe& keyframe) { return keyframe.position < position; }));
        Keyframe keyframe{edit.new_id<KeyframeID>(), position, source->path, LinearEasing{}};
        edit.record_separate(
            EditProject{source->project, InsertKeyframe{morph->clip, track, std::move(keyframe), index}});
    }
    edit.notice(morph_notice, notice_success, fmt::format("Captured path at {:.2f}s", playhead));
}

} // namespace corvane::editor
