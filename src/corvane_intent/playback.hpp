#pragma once

#include "corvane_intent/intent_type.hpp"

#include <variant>

namespace corvane::intent {

inline constexpr double max_timeline_seconds = 3600;

constexpr bool is_valid_playback_rate(double rate) { return rate >= 0.1 && rate <= 4; }

struct SetPlayhead {
    static constexpr IntentType type{"set_playhead", ModeGate::Animate};
    double seconds = 0;
};

struct TogglePlayback {
    static constexpr IntentType type{"toggle_playback", ModeGate::Animate};
};

struct SetPlaybackRate {
    static constexpr IntentType type{"set_playback_rate", ModeGate::Animate};
    double rate = 1;
};

struct SetLooping {
    static constexpr IntentType type{"set_looping", ModeGate::Animate};
    bool enabled = false;
};

struct SetTimelineDuration {
    static constexpr IntentType type{"set_timeline_duration", ModeGate::Animate};
    Reference project;
    double duration_seconds = 0;
};

/// Intents of the timeline's transport.
using PlaybackIntent = std::variant<SetPlayhead, TogglePlayback, SetPlaybackRate, SetLooping, SetTimelineDuration>;

} // namespace corvane::intent
