#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/values.hpp"

#include <cstdint>
#include <string_view>
#include <variant>

namespace corvane::document {

inline constexpr float max_blur_radius = 512;
inline constexpr float max_shadow_spread = 4096;
inline constexpr float max_glow_radius = 256;
inline constexpr float max_glow_intensity = 16;

struct GlowEffect {
    float radius = 0;
    float intensity = 1;
    Color color;
    bool operator==(const GlowEffect&) const = default;
};

struct DropShadowEffect {
    Position offset;
    float blur_radius = 0;
    float spread = 0;
    Color color;
    bool operator==(const DropShadowEffect&) const = default;
};

struct LayerBlurEffect {
    float radius = 0;
    bool operator==(const LayerBlurEffect&) const = default;
};

struct BackgroundBlurEffect {
    float radius = 0;
    bool operator==(const BackgroundBlurEffect&) const = default;
};

struct GlassEffect {
    float blur_radius = 0;
    float refraction = 0;
    float dispersion = 0;
    Color tint;
    bool operator==(const GlassEffect&) const = default;
};

struct DisplacementEffect {
    Position amount;
    bool operator==(const DisplacementEffect&) const = default;
};

struct BulgeEffect {
    Position center; ///< Fractions of the entity's box.
    float radius = 0;
    float strength = 0;
    bool operator==(const BulgeEffect&) const = default;
};

using Effect = std::variant<GlowEffect, DropShadowEffect, LayerBlurEffect, BackgroundBlurEffect, GlassEffect,
                            DisplacementEffect, BulgeEffect>;

/// The alternatives of `Effect`, in its order.
enum class EffectKind : std::uint8_t { Glow, DropShadow, LayerBlur, BackgroundBlur, Glass, Displacement, Bulge };
inline constexpr auto effect_kind_words = word_table<EffectKind>({
    {EffectKind::Glow, "glow"},
    {EffectKind::DropShadow, "drop_shadow"},
    {EffectKind::LayerBlur, "layer_blur"},
    {EffectKind::BackgroundBlur, "background_blur"},
    {EffectKind::Glass, "glass"},
    {EffectKind::Displacement, "displacement"},
    {EffectKind::Bulge, "bulge"},
});

inline EffectKind kind_of(const Effect& effect) { return static_cast<EffectKind>(effect.index()); }

/// An effect on an entity. Its id is unique within the project.
struct WireEffectInstance {
    EffectID id;
    Effect effect;
    bool operator==(const WireEffectInstance&) const = default;
};

enum class EffectError : std::uint8_t {
    NonFiniteEffect,
    NegativeBlurRadius,
    BlurRadiusTooLarge,
    NegativeSpread,
    SpreadTooLarge,
    NormalizedValueOutOfRange,
    DisplacementTooLarge,
    EffectRadiusOutOfRange,
};
std::string_view describe(EffectError error);

Result<void, EffectError> validate_effect(const Effect& effect);

Result<GlowEffect, EffectError> new_glow_effect(Color color, float radius, float intensity);
Result<DropShadowEffect, EffectError> new_drop_shadow(Color color, float offset_x, float offset_y, float blur_radius,
                                                      float spread);

} // namespace corvane::document
