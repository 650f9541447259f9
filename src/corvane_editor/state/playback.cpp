#include "corvane_editor/state/playback.hpp"

namespace corvane::editor {

double project_playhead_time(const PlaybackState& playback, document::ProjectID project) {
    const auto clock = playback.clocks.find(project);
    return clock == playback.clocks.end() ? 0.0 : clock->second.time;
}

void clear_playback_clocks(PlaybackState& playback) { playback = {}; }

} // namespace corvane::editor
