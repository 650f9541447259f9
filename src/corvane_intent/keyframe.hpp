#pragma once

#include "corvane_document/types/keyframe.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

/// One keyframe of a project.
struct KeyframeHandleRef {
    Reference animation;
    Reference track;
    Reference keyframe;
};

struct KeyframeTimingEdit {
    KeyframeHandleRef target;
    double time_seconds = 0;
};

inline constexpr float max_easing_overshoot = 4;
inline constexpr std::uint32_t max_easing_steps = 1024;

/// Whether the user may put this easing on a keyframe: narrower than what a document may hold.
bool is_valid_easing(const document::Easing& easing);

struct AddKeyframe {
    static constexpr IntentType type{"add_keyframe", ModeGate::Animate};
    Reference project;
    Reference animation;
    Reference track;
    double time_seconds = 0;
};

struct RemoveKeyframe {
    static constexpr IntentType type{"remove_keyframe", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
};

struct RemoveKeyframes {
    static constexpr IntentType type{"remove_keyframes", ModeGate::Animate};
    Reference project;
    std::vector<KeyframeHandleRef> keyframes;
};

struct SetKeyframeTime {
    static constexpr IntentType type{"set_keyframe_time", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    double time_seconds = 0;
};

struct SetKeyframesTime {
    static constexpr IntentType type{"set_keyframes_time", ModeGate::Animate};
    Reference project;
    std::vector<KeyframeTimingEdit> edits;
};

struct SetKeyframeScalar {
    static constexpr IntentType type{"set_keyframe_scalar", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    float value = 0;
};

struct SetKeyframeVisibility {
    static constexpr IntentType type{"set_keyframe_visibility", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    bool visible = false;
};

struct SetKeyframeText {
    static constexpr IntentType type{"set_keyframe_text", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    std::string value;
};

struct SetKeyframeTextTransition {
    static constexpr IntentType type{"set_keyframe_text_transition", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    document::TextTransitionKind transition{};
};

struct SetKeyframeCounter {
    static constexpr IntentType type{"set_keyframe_counter", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    double value = 0;
};

struct SetKeyframeColor {
    static constexpr IntentType type{"set_keyframe_color", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    document::Color color{};
};

/// Also what `set_keyframe_cubic_bezier` and `set_keyframe_steps` decode to.
struct SetKeyframeEasing {
    static constexpr IntentType type{"set_keyframe_easing", ModeGate::Animate};
    Reference project;
    KeyframeHandleRef target;
    document::Easing easing{};
};

struct SetTextInterpolationDisplacement {
    static constexpr IntentType type{"set_text_interpolation_displacement", ModeGate::Animate};
    Reference project;
    Reference animation;
    document::TextDisplacementSide displacement{};
};

struct SetTextInterpolationParameters {
    static constexpr IntentType type{"set_text_interpolation_parameters", ModeGate::Animate};
    Reference project;
    Reference animation;
    document::TextTransitionParameters parameters{};
};

struct ChainTextInterpolation {
    static constexpr IntentType type{"chain_text_interpolation", ModeGate::Animate};
    Reference project;
    Reference animation;
};

/// Intents on keyframes, their easing, and the text interpolation of a clip.
using KeyframeIntent =
    std::variant<AddKeyframe, RemoveKeyframe, RemoveKeyframes, SetKeyframeTime, SetKeyframesTime, SetKeyframeScalar,
                 SetKeyframeVisibility, SetKeyframeText, SetKeyframeTextTransition, SetKeyframeCounter,
                 SetKeyframeColor, SetKeyframeEasing, SetTextInterpolationDisplacement, SetTextInterpolationParameters,
                 ChainTextInterpolation>;

} // namespace corvane::intent
