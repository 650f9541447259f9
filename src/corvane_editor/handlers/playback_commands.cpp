#include "corvane_editor/handlers/playback_commands.hpp"

#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/references/references.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

/// A time within 0..duration; what is not finite counts as 0.
double clamp_time(double time, double duration) {
    const double bounded_duration = std::isfinite(duration) ? std::max(duration, 0.0) : 0.0;
    return std::min(std::max(std::isfinite(time) ? time : 0.0, 0.0), bounded_duration);
}

bool has_composition(const PlaybackState& playback) {
    return playback.composition_preview && !playback.composition_preview->chain.empty();
}

/// The project of the primary selection, as the frame's earlier commands leave it.
const Project* active_project(EditContext& edit, ProjectID& id) {
    const auto project = selected_project(edit.app, edit.projected_scene());
    if (!project) return nullptr;
    id = *project;
    return edit.projected_project(id);
}

void seek_composition(EditContext& edit, double seconds) {
    CompositionPreview& composition = *edit.app.playback.composition_preview;
    const ProjectMap& projects = edit.projected_scene().projects;
    composition.time = clamp_time(seconds, composition_duration(composition.chain, projects));
    distribute_composition_time(edit.app.playback, composition.chain, projects, composition.time);
}

/// The smallest length that still holds every clip and media track, and one frame at least.
double shortest_timeline(const Project& project) {
    double shortest = 1 / project.timeline->settings.frames_per_second;
    for (const AnimationClip& clip : project.timeline->clips.values())
        shortest = std::max(shortest, clip.start_seconds + clip.duration_seconds);
    for (const MediaTrack& track : project.media_tracks.values()) {
        const MediaPlayback& playback = track.playback;
        shortest =
            std::max(shortest, playback.start_seconds +
                                   (playback.trim_end_seconds - playback.trim_start_seconds) / playback.playback_rate);
    }
    return shortest;
}

} // namespace

void handle(const intent::SetPlayhead& intent, EditContext& edit) {
    if (has_composition(edit.app.playback)) {
        seek_composition(edit, intent.seconds);
        return;
    }
    ProjectID id;
    const Project* project = active_project(edit, id);
    if (!project) return;
    ProjectClock& clock = edit.app.playback.clocks[id];
    clock.time = clamp_time(intent.seconds, project->timeline->settings.duration_seconds);
    clock.direction = 1;
}

void handle(const intent::TogglePlayback&, EditContext& edit) {
    PlaybackState& playback = edit.app.playback;
    if (has_composition(playback)) {
        CompositionPreview& composition = *playback.composition_preview;
        const double total = composition_duration(composition.chain, edit.projected_scene().projects);
        if (total <= 0) return;
        if (composition.playing) {
            composition.playing = false;
            return;
        }
        if (composition.time >= total) seek_composition(edit, 0);
        composition.playing = true;
        return;
    }
    ProjectID id;
    const Project* project = active_project(edit, id);
    if (!project) return;
    playback.composition_preview.reset();
    ProjectClock& clock = playback.clocks[id];
    const TimelineSettings& settings = project->timeline->settings;
    const double duration = clamp_time(settings.duration_seconds, settings.duration_seconds);
    if (duration <= 0) {
        clock.time = 0;
        clock.playing = false;
        return;
    }
    // A timeline that plays once starts over from its end; a looping one plays on.
    if (!clock.playing && settings.playback == TimelinePlayback::Once && clock.time >= duration) {
        clock.time = 0;
        clock.direction = 1;
    }
    clock.playing = !clock.playing;
}

void handle(const intent::SetPlaybackRate& intent, EditContext& edit) {
    ProjectID id;
    if (!active_project(edit, id) || !intent::is_valid_playback_rate(intent.rate)) return;
    edit.app.playback.clocks[id].rate = intent.rate;
}

void handle(const intent::SetLooping& intent, EditContext& edit) {
    ProjectID id;
    const Project* project = active_project(edit, id);
    if (!project) return;
    TimelineSettings settings = project->timeline->settings;
    settings.playback = intent.enabled ? TimelinePlayback::Loop : TimelinePlayback::Once;
    edit.record_separate(EditProject{id, SetTimelineSettings{settings}});
}

void handle(const intent::SetTimelineDuration& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project) return;
    const double duration = intent.duration_seconds;
    TimelineSettings settings = project->timeline->settings;
    if (!std::isfinite(duration) || duration > intent::max_timeline_seconds ||
        !(duration >= shortest_timeline(*project)) || duration == settings.duration_seconds)
        return;
    if (const auto clock = edit.app.playback.clocks.find(*id);
        clock != edit.app.playback.clocks.end() && duration < clock->second.time)
        clock->second.time = duration;
    settings.duration_seconds = duration;
    edit.record(EditProject{*id, SetTimelineSettings{settings}});
}

} // namespace corvane::editor
