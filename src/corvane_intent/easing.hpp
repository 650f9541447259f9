#pragma once

#include "corvane_intent/intent_type.hpp"

#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

struct CopyAnimationEasing {
    static constexpr IntentType type{"copy_animation_easing", ModeGate::Animate};
    Reference project;
    Reference animation;
};

struct PasteAnimationEasing {
    static constexpr IntentType type{"paste_animation_easing", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct SaveAnimationEasing {
    static constexpr IntentType type{"save_animation_easing", ModeGate::Animate};
    Reference project;
    Reference animation;
    std::string name;
};

struct ApplySavedAnimationEasing {
    static constexpr IntentType type{"apply_saved_animation_easing", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
    std::string name;
};

/// Intents that carry the easing of one clip over to others, directly or under a saved name.
using EasingIntent =
    std::variant<CopyAnimationEasing, PasteAnimationEasing, SaveAnimationEasing, ApplySavedAnimationEasing>;

} // namespace corvane::intent
