#include "corvane_document/types/effect.hpp"

#include "corvane_document/types/number_rules.hpp"

#include <utility>

namespace corvane::document {
namespace {

using enum EffectError;

constexpr float max_displacement = 4096;
constexpr float max_bulge_radius = 4096;

Result<void, EffectError> validate_blur_radius(float radius) {
    if (!std::isfinite(radius)) return fail(NonFiniteEffect);
    if (radius < 0) return fail(NegativeBlurRadius);
    if (radius > max_blur_radius) return fail(BlurRadiusTooLarge);
    return {};
}

Result<void, EffectError> validate(const GlowEffect& glow) {
    if (!all_finite(glow.radius, glow.intensity) || !is_finite(glow.color)) return fail(NonFiniteEffect);
    if (!in_range(glow.radius, 0, max_glow_radius)) return fail(EffectRadiusOutOfRange);
    if (!in_range(glow.intensity, 0, max_glow_intensity)) return fail(NormalizedValueOutOfRange);
    return {};
}

Result<void, EffectError> validate(const DropShadowEffect& shadow) {
    if (!is_finite(shadow.offset) || !std::isfinite(shadow.spread) || !is_finite(shadow.color))
        return fail(NonFiniteEffect);
    CORVANE_TRY(validate_blur_radius(shadow.blur_radius));
    if (shadow.spread < 0) return fail(NegativeSpread);
    if (shadow.spread > max_shadow_spread) return fail(SpreadTooLarge);
    return {};
}

Result<void, EffectError> validate(const LayerBlurEffect& blur) { return validate_blur_radius(blur.radius); }

Result<void, EffectError> validate(const BackgroundBlurEffect& blur) { return validate_blur_radius(blur.radius); }

Result<void, EffectError> validate(const GlassEffect& glass) {
    CORVANE_TRY(validate_blur_radius(glass.blur_radius));
    if (!all_finite(glass.refraction, glass.dispersion) || !is_finite(glass.tint)) return fail(NonFiniteEffect);
    if (!in_unit_range(glass.refraction) || !in_unit_range(glass.dispersion)) return fail(NormalizedValueOutOfRange);
    return {};
}

Result<void, EffectError> validate(const DisplacementEffect& displacement) {
    const Position amount = displacement.amount;
    if (!is_finite(amount)) return fail(NonFiniteEffect);
    if (std::max(std::abs(amount.x), std::abs(amount.y)) > max_displacement) return fail(DisplacementTooLarge);
    return {};
}

Result<void, EffectError> validate(const BulgeEffect& bulge) {
    if (!is_finite(bulge.center) || !all_finite(bulge.radius, bulge.strength)) return fail(NonFiniteEffect);
    if (!in_unit_range(bulge.center.x) || !in_unit_range(bulge.center.y)) return fail(NormalizedValueOutOfRange);
    if (!in_range(bulge.radius, 0, max_bulge_radius)) return fail(EffectRadiusOutOfRange);
    if (std::abs(bulge.strength) > 1) return fail(NormalizedValueOutOfRange);
    return {};
}

} // namespace

std::string_view describe(EffectError error) {
    switch (error) {
        using enum EffectError;
    case NonFiniteEffect: return "effect values must be finite";
    case NegativeBlurRadius: return "blur radius cannot be negative";
    case BlurRadiusTooLarge: return "blur radius exceeds the supported maximum";
    case NegativeSpread: return "drop-shadow spread cannot be negative";
    case SpreadTooLarge: return "drop-shadow spread exceeds the supported maximum";
    case NormalizedValueOutOfRange: return "normalized effect value is outside its range";
    case DisplacementTooLarge: return "effect displacement exceeds the supported maximum";
    case EffectRadiusOutOfRange: return "effect radius is outside the supported range";
    }
    std::unreachable();
}

Result<void, EffectError> validate_effect(const Effect& effect) {
    return std::visit([](const auto& kind) { return validate(kind); }, effect);
}

Result<GlowEffect, EffectError> new_glow_effect(Color color, float radius, float intensity) {
    const GlowEffect glow{radius, intensity, color};
    CORVANE_TRY(validate(glow));
    return glow;
}

Result<DropShadowEffect, EffectError> new_drop_shadow(Color color, float offset_x, float offset_y, float blur_radius,
                                                      float spread) {
    const DropShadowEffect shadow{{offset_x, offset_y}, blur_radius, spread, color};
    CORVANE_TRY(validate(shadow));
    return shadow;
}

} // namespace corvane::document
