#pragma once

#include "corvane_document/types/text_animation.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"
#include "corvane_intent/intent_type.hpp"
#include "corvane_intent/stagger.hpp"
#include "corvane_text_motion/catalogue.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

struct ApplyAnimationPreset {
    static constexpr IntentType type{"apply_animation_preset", ModeGate::Animate};
    editor_core::AnimationPreset preset{};
};

struct ApplyAnimationPresetToSelection {
    static constexpr IntentType type{"apply_animation_preset_to_selection", ModeGate::Animate};
    editor_core::AnimationPreset preset{};
    Stagger stagger;
};

struct ApplyAnimationPresetGrouped {
    static constexpr IntentType type{"apply_animation_preset_grouped", ModeGate::Animate};
    editor_core::AnimationPreset preset{};
    Reference project;
    Reference animation;
};

struct BeginAnimationPresetDrag {
    static constexpr IntentType type{"begin_animation_preset_drag", ModeGate::Animate};
    editor_core::AnimationPreset preset{};
};

struct BeginTextInterpolationDrag {
    static constexpr IntentType type{"begin_text_interpolation_drag", ModeGate::Animate};
};

struct SaveMotionPreset {
    static constexpr IntentType type{"save_motion_preset", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
    std::string name;
    std::string description;
};

struct ApplyMotionPreset {
    static constexpr IntentType type{"apply_motion_preset", ModeGate::Animate};
    std::string preset;
};

struct SetMotionPresetFavorite {
    static constexpr IntentType type{"set_motion_preset_favorite", ModeGate::Animate};
    std::string preset;
    bool favorite = false;
};

struct DeleteMotionPreset {
    static constexpr IntentType type{"delete_motion_preset", ModeGate::Animate};
    std::string preset;
};

struct ApplyTextMotionPreset {
    static constexpr IntentType type{"apply_text_motion_preset", ModeGate::Animate};
    text_motion::TextMotionPreset preset{};
    text_motion::TextMotionTarget target{};
    text_motion::TextMotionOrder order{};
    text_motion::TypeOnAppearance appearance{};
    double stagger_seconds = 0;
};

struct SetTypeOnAppearance {
    static constexpr IntentType type{"set_type_on_appearance", ModeGate::Animate};
    Reference project;
    Reference animation;
    text_motion::TypeOnAppearance appearance{};
};

struct AddTextContentAnimation {
    static constexpr IntentType type{"add_text_content_animation", ModeGate::Animate};
    std::string from;
    std::string to;
    double duration_seconds = 0;
    document::TextTransitionKind transition{};
};

struct AddTextCounterAnimation {
    static constexpr IntentType type{"add_text_counter_animation", ModeGate::Animate};
    double from = 0;
    double to = 0;
    std::string prefix;
    std::string suffix;
    std::uint8_t decimals = 0;
    bool use_grouping = false;
    std::uint8_t minimum_integer_digits = 0;
    double duration_seconds = 0;
};

/// Intents of the presets panel: built-in presets, saved motion presets and text motion.
using PresetIntent = std::variant<ApplyAnimationPreset, ApplyAnimationPresetToSelection, ApplyAnimationPresetGrouped,
                                  BeginAnimationPresetDrag, BeginTextInterpolationDrag, SaveMotionPreset,
                                  ApplyMotionPreset, SetMotionPresetFavorite, DeleteMotionPreset, ApplyTextMotionPreset,
                                  SetTypeOnAppearance, AddTextContentAnimation, AddTextCounterAnimation>;

} // namespace corvane::intent
