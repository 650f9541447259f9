#pragma once

#include "corvane_history/history.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

namespace corvane::editor {

struct ProjectClock {
    double time = 0;      ///< Seconds: the project's playhead.
    double direction = 1; ///< -1 while a ping-pong timeline plays backwards.
    double rate = 1;
    bool playing = false;
};

/// A chain of linked projects played as one timeline.
struct CompositionPreview {
    std::vector<document::ProjectID> chain; ///< From the chain's first project.
    double time = 0;
    bool playing = false;
};

struct PlaybackState {
    std::unordered_map<document::ProjectID, ProjectClock> clocks;
    std::optional<CompositionPreview> composition_preview;
    /// The frame time stamp, in seconds, of the last advance of the clocks.
    std::optional<double> last_frame_time;
};

/// The time of the project's clock; 0 without one.
double project_playhead_time(const PlaybackState& playback, document::ProjectID project);

/// Stops everything: no clock, no composition preview, and the next tick advances nothing.
void clear_playback_clocks(PlaybackState& playback);

} // namespace corvane::editor
