#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor/state/playback.hpp"

#include <chrono>

// The clocks that play each project, and the composition that plays a chain of linked projects as one. Queries
// never create a clock.
namespace corvane::editor {

/// How long the window may wait while nothing plays, and at most between frames that play.
inline constexpr std::chrono::nanoseconds idle_frame_interval = std::chrono::milliseconds(250);

bool is_project_playing(const PlaybackState& playback, document::ProjectID project);
/// 1 without a clock.
double project_playback_rate(const PlaybackState& playback, document::ProjectID project);
/// A clock plays, or a composition does.
bool any_playback_running(const PlaybackState& playback);

/// The sum of the chain's durations, counting missing projects and durations that are not positive numbers as 0.
double composition_duration(std::span<const document::ProjectID> chain, const document::ProjectMap& projects);

/// Ends any composition and plays the project from its start, unless its duration is not a positive number. The
/// clock keeps its rate.
void restart_project_playback(PlaybackState& playback, document::ProjectID project, double duration_seconds);

/// Shows the chain from `start`, resetting each member's clock, and plays it when `play` is set and it lasts. A
/// chain that loops back, links to a missing project or has a single member changes nothing.
void start_composition_playback(PlaybackState& playback, document::ProjectID start,
                                const document::ProjectMap& projects, bool play);

/// Sets the member clocks from a time of the whole composition. True when a clock moved or stopped.
bool distribute_composition_time(PlaybackState& playback, std::span<const document::ProjectID> chain,
                                 const document::ProjectMap& projects, double composition_time);

/// One frame's step in animate mode: drops the clocks of missing projects, moves each playing clock by its
/// project's playback mode, and moves the composition and its members.
void advance_playback(PlaybackState& playback, const document::ProjectMap& projects, double now_seconds);

/// The time until the next frame: one frame of the fastest playing project (1 to 240 fps), or the idle interval
/// when nothing plays.
std::chrono::nanoseconds next_frame_interval(const document::ProjectMap& projects, const PlaybackState& playback);

} // namespace corvane::editor
