#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animated_property.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <variant>

namespace corvane::intent {

/// The effects that the inspector can add.
enum class EntityEffectKind : std::uint8_t { Glow, LayerBlur, DropShadow };
inline constexpr auto entity_effect_kind_words = word_table<EntityEffectKind>({
    {EntityEffectKind::Glow, "glow"},
    {EntityEffectKind::LayerBlur, "layer_blur"},
    {EntityEffectKind::DropShadow, "drop_shadow"},
});

struct AddEntityEffect {
    static constexpr IntentType type{"add_entity_effect", ModeGate::Edit};
    Reference project;
    Reference entity;
    EntityEffectKind kind{};
};

struct RemoveEntityEffect {
    static constexpr IntentType type{"remove_entity_effect", ModeGate::Edit};
    Reference project;
    Reference entity;
    Reference effect;
};

struct SetLayerBlurEffect {
    static constexpr IntentType type{"set_layer_blur_effect", ModeGate::Edit};
    Reference project;
    Reference entity;
    Reference effect;
    float radius = 0;
};

struct SetGlowEffect {
    static constexpr IntentType type{"set_glow_effect", ModeGate::Edit};
    Reference project;
    Reference entity;
    Reference effect;
    float radius = 0;
    float intensity = 0;
    document::Color color{};
};

struct SetDropShadowEffect {
    static constexpr IntentType type{"set_drop_shadow_effect", ModeGate::Edit};
    Reference project;
    Reference entity;
    Reference effect;
    float offset_x = 0;
    float offset_y = 0;
    float blur_radius = 0;
    float spread = 0;
    document::Color color{};
};

struct AnimateEffectParameter {
    static constexpr IntentType type{"animate_effect_parameter", ModeGate::Animate};
    Reference project;
    Reference entity;
    Reference effect;
    document::EffectParameter parameter{};
};

/// Intents on the effects of an entity.
using EffectIntent = std::variant<AddEntityEffect, RemoveEntityEffect, SetLayerBlurEffect, SetGlowEffect,
                                  SetDropShadowEffect, AnimateEffectParameter>;

} // namespace corvane::intent
