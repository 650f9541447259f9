#pragma once

#include "corvane_document/types/values.hpp"
#include "corvane_editor_core/animation/property_animation.hpp"
#include "corvane_intent/intent_type.hpp"
#include "corvane_intent/stagger.hpp"

#include <variant>

namespace corvane::intent {

struct AddPropertyAnimation {
    static constexpr IntentType type{"add_property_animation", ModeGate::Animate};
    editor_core::PropertyAnimationKind property{};
    Stagger stagger;
};

struct AddVisibilityCue {
    static constexpr IntentType type{"add_visibility_cue", ModeGate::Animate};
    bool visible = false;
    Stagger stagger;
};

struct CreatePathMorph {
    static constexpr IntentType type{"create_path_morph", ModeGate::Animate};
};

struct CapturePathMorph {
    static constexpr IntentType type{"capture_path_morph", ModeGate::Animate};
};

struct SetScalarAtPlayhead {
    static constexpr IntentType type{"set_scalar_at_playhead", ModeGate::Animate};
    Reference project;
    Reference animation;
    Reference track;
    double time_seconds = 0;
    float value = 0;
    bool auto_key = false;
};

struct AutoKeyScalarProperty {
    static constexpr IntentType type{"auto_key_scalar_property", ModeGate::Animate};
    Reference project;
    Reference entity;
    editor_core::PropertyAnimationKind property{};
    float value = 0;
    bool auto_key = false;
};

struct AutoKeyGroupScalarProperty {
    static constexpr IntentType type{"auto_key_group_scalar_property", ModeGate::Animate};
    Reference project;
    Reference group;
    editor_core::PropertyAnimationKind property{};
    float value = 0;
    bool auto_key = false;
};

struct AutoKeyColorProperty {
    static constexpr IntentType type{"auto_key_color_property", ModeGate::Animate};
    Reference project;
    Reference entity;
    editor_core::PropertyAnimationKind property{};
    document::Color color{};
    bool auto_key = false;
};

/// Intents that start animating a property, or key it at the playhead.
using PropertyAnimationIntent =
    std::variant<AddPropertyAnimation, AddVisibilityCue, CreatePathMorph, CapturePathMorph, SetScalarAtPlayhead,
                 AutoKeyScalarProperty, AutoKeyGroupScalarProperty, AutoKeyColorProperty>;

} // namespace corvane::intent
