#include "corvane_editor_core/animation/keyframe_rules.hpp"

#include <cmath>

namespace corvane::editor_core {
namespace {

using namespace document;

struct Range {
    float low, high;
    bool holds(float value) const { return value >= low && value <= high; }
};

constexpr float unbounded = INFINITY;
constexpr Range any{-unbounded, unbounded};
constexpr Range non_negative{0, unbounded};
constexpr Range positive{std::numeric_limits<float>::denorm_min(), unbounded};
constexpr Range unit{0, 1};
constexpr Range signed_unit{-1, 1};
constexpr Range matcap_turn{-360, 360};
constexpr Range blur_radius{0, 512};
constexpr Range shadow_spread{0, 4096};

std::optional<Range> effect_range(EffectParameter parameter) {
    switch (parameter) {
    case EffectParameter::LayerBlurRadius:
    case EffectParameter::DropShadowBlurRadius: return blur_radius;
    case EffectParameter::DropShadowOffsetX:
    case EffectParameter::DropShadowOffsetY: return any;
    case EffectParameter::DropShadowSpread: return shadow_spread;
    case EffectParameter::DropShadowColor: return std::nullopt;
    }
    return std::nullopt;
}

Range mask_range(MaskParameter parameter) {
    switch (parameter) {
    case MaskParameter::PositionX:
    case MaskParameter::PositionY:
    case MaskParameter::Rotation: return any;
    case MaskParameter::Scale: return non_negative;
    case MaskParameter::Opacity: return unit;
    }
    return any;
}

std::optional<Range> scalar_range(const AnimatedProperty& property) {
    using enum PropertyKind;
    switch (property.kind) {
    case PositionX:
    case PositionY:
    case PositionZ:
    case Rotation:
    case RotationX:
    case RotationY:
    case LetterSpacing: return any;
    case ScaleX:
    case ScaleY:
    case Scale:
    case ExtrusionDepth:
    case StrokeWidth:
    case CornerRadius: return non_negative;
    case Width:
    case Height:
    case LineHeight: return positive;
    case MaterialMetallic:
    case MaterialRoughness:
    case MaterialFresnelStrength:
    case MaterialMatcapStrength:
    case Opacity:
    case StrokeReveal: return unit;
    case MaterialMatcapRotation: return matcap_turn;
    case TextReveal: return signed_unit;
    case Effect: return effect_range(property.effect.parameter);
    case Mask: return mask_range(property.mask.parameter);
    default: return std::nullopt;
    }
}

} // namespace

std::optional<float> keyframe_position_in_clip(double start_seconds, double duration_seconds, double time) {
    if (!std::isfinite(time) || !std::isfinite(start_seconds) || !std::isfinite(duration_seconds)) return std::nullopt;
    if (!(duration_seconds > 0) || time < start_seconds || time > start_seconds + duration_seconds) return std::nullopt;
    return static_cast<float>((time - start_seconds) / duration_seconds);
}

bool is_valid_scalar_for_property(const AnimatedProperty& property, float value) {
    const auto range = scalar_range(property);
    return std::isfinite(value) && range && range->holds(value);
}

} // namespace corvane::editor_core
