#include "corvane_editor/playback/playback_clocks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace corvane::editor {
namespace {

using document::Project;
using document::ProjectID;
using document::ProjectMap;

constexpr double min_frame_rate = 1;
constexpr double max_frame_rate = 240;
constexpr double nanoseconds_per_second = 1e9;

double duration_of(const Project& project) {
    const double duration = project.timeline->settings.duration_seconds;
    return std::isfinite(duration) && duration > 0 ? duration : 0.0;
}

ProjectClock& clock_of(PlaybackState& playback, ProjectID project) { return playback.clocks[project]; }

/// The sum of the members' durations; a sum beyond any number counts as 0.
double total_duration(std::span<const ProjectID> chain, const ProjectMap& projects) {
    double total = 0;
    for (const ProjectID id : chain)
        if (const Project* project = projects.find(id)) total += duration_of(*project);
    return std::isfinite(total) ? total : 0.0;
}

} // namespace

double composition_duration(std::span<const ProjectID> chain, const ProjectMap& projects) {
    return total_duration(chain, projects);
}

namespace {

/// The positive remainder of `value` over `period`.
double wrap(double value, double period) {
    const double wrapped = std::fmod(value, period);
    return wrapped < 0 ? wrapped + period : wrapped;
}

void advance_clock(ProjectClock& clock, const Project& project, double step) {
    const double duration = duration_of(project);
    if (duration == 0) {
        clock.playing = false;
        clock.time = 0;
        return;
    }
    switch (project.timeline->settings.playback) {
    case document::TimelinePlayback::Once:
        clock.time = std::min(clock.time + step, duration);
        if (clock.time >= duration) clock.playing = false;
        break;
    case document::TimelinePlayback::Loop: clock.time = wrap(clock.time + step, duration); break;
    case document::TimelinePlayback::PingPong: {
        const double period = 2 * duration;
        const double phase = wrap(step + (clock.direction >= 0 ? clock.time : period - clock.time), period);
        clock.direction = phase <= duration ? 1.0 : -1.0;
        clock.time = phase <= duration ? phase : period - phase;
        break;
    }
    }
}

} // namespace

bool is_project_playing(const PlaybackState& playback, ProjectID project) {
    const auto clock = playback.clocks.find(project);
    return clock != playback.clocks.end() && clock->second.playing;
}

double project_playback_rate(const PlaybackState& playback, ProjectID project) {
    const auto clock = playback.clocks.find(project);
    return clock == playback.clocks.end() ? 1.0 : clock->second.rate;
}

bool any_playback_running(const PlaybackState& playback) {
    return std::ranges::any_of(playback.clocks, [](const auto& entry) { return entry.second.playing; }) ||
           (playback.composition_preview && playback.composition_preview->playing);
}

void restart_project_playback(PlaybackState& playback, ProjectID project, double duration_seconds) {
    playback.composition_preview.reset();
    ProjectClock& clock = clock_of(playback, project);
    clock.time = 0;
    clock.direction = 1;
    clock.playing = std::isfinite(duration_seconds) && duration_seconds > 0;
}

void start_composition_playback(PlaybackState& playback, ProjectID start, const ProjectMap& projects, bool play) {
    std::vector<ProjectID> chain;
    std::unordered_set<ProjectID> members;
    for (std::optional<ProjectID> current = start; current;) {
        const Project* project = projects.find(*current);
        if (!project || !members.insert(*current).second) return;
        chain.push_back(*current);
        current = project->next_project;
    }
    if (chain.size() < 2) return;
    for (const ProjectID id : chain) clock_of(playback, id) = ProjectClock{};
    const double total = total_duration(chain, projects);
    playback.composition_preview = CompositionPreview{std::move(chain), 0.0, play && total > 0};
}

bool distribute_composition_time(PlaybackState& playback, std::span<const ProjectID> chain, const ProjectMap& projects,
                                 double composition_time) {
    bool changed = false;
    double earlier = 0;
    for (const ProjectID id : chain) {
        const Project* project = projects.find(id);
        if (!project) continue;
        const double duration = duration_of(*project);
        ProjectClock& clock = clock_of(playback, id);
        const double time = std::clamp(composition_time - earlier, 0.0, duration);
        changed = changed || std::abs(clock.time - time) > std::numeric_limits<double>::epsilon() || clock.playing ||
                  clock.direction != 1;
        clock.time = time;
        clock.playing = false;
        clock.direction = 1;
        earlier += duration;
    }
    return changed;
}

void advance_playback(PlaybackState& playback, const ProjectMap& projects, double now_seconds) {
    std::erase_if(playback.clocks, [&](const auto& entry) { return !projects.contains(entry.first); });
    const double step = playback.last_frame_time ? std::max(now_seconds - *playback.last_frame_time, 0.0) : 0.0;
    playback.last_frame_time = std::isfinite(now_seconds) ? now_seconds : 0.0;
    const double elapsed = std::isfinite(step) ? step : 0.0;
    for (auto& [id, clock] : playback.clocks)
        if (clock.playing) advance_clock(clock, *projects.find(id), elapsed * clock.rate);
    if (!playback.composition_preview) return;
    CompositionPreview& composition = *playback.composition_preview;
    const double total = total_duration(composition.chain, projects);
    const double moved = composition.time + (composition.playing ? elapsed : 0.0);
    composition.time = std::isfinite(moved) ? std::clamp(moved, 0.0, total) : 0.0;
    composition.playing = composition.playing && composition.time < total;
    distribute_composition_time(playback, composition.chain, projects, composition.time);
}

std::chrono::nanoseconds next_frame_interval(const ProjectMap& projects, const PlaybackState& playback) {
    std::vector<ProjectID> sources;
    if (playback.composition_preview && playback.composition_preview->playing) {
        sources = playback.composition_preview->chain;
    } else {
        for (const auto& [id, clock] : playback.clocks)
            if (clock.playing) sources.push_back(id);
    }
    std::optional<double> fastest;
    for (const ProjectID id : sources) {
        const Project* project = projects.find(id);
        if (!project) continue;
        const double fps = project->timeline->settings.frames_per_second;
        if (!std::isfinite(fps)) continue;
        fastest = std::max(fastest.value_or(0.0), std::clamp(fps, min_frame_rate, max_frame_rate));
    }
    if (!fastest) return idle_frame_interval;
    return std::chrono::nanoseconds(std::llround(nanoseconds_per_second / *fastest));
}

} // namespace corvane::editor
