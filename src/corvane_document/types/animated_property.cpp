#include "corvane_document/types/animated_property.hpp"

namespace corvane::document {
namespace {

bool is_valid_format(const CounterFormat& format) {
    return format.prefix.size() <= max_counter_affix_bytes && format.suffix.size() <= max_counter_affix_bytes &&
           format.decimals <= max_counter_decimals && format.minimum_integer_digits <= max_counter_integer_digits;
}

} // namespace

KeyframeValueKind value_kind_of(const AnimatedProperty& property) {
    const bool is_shadow_color =
        property.kind == PropertyKind::Effect && property.effect.parameter == EffectParameter::DropShadowColor;
    return is_shadow_color ? KeyframeValueKind::Color : property_info(property.kind).value;
}

bool is_discrete(PropertyKind kind) {
    const KeyframeValueKind value = property_info(kind).value;
    return value != KeyframeValueKind::Scalar && value != KeyframeValueKind::Color && value != KeyframeValueKind::Path;
}

bool keyframe_value_matches_property(const AnimatedProperty& property, const KeyframeValue& value) {
    const KeyframeValueKind wanted = value_kind_of(property);
    if (kind_of(value) == KeyframeValueKind::Integer) return wanted == KeyframeValueKind::Counter;
    if (kind_of(value) != wanted || !is_finite_value(value)) return false;
    const auto* counter = std::get_if<CounterValue>(&value);
    return !counter || is_valid_format(counter->format);
}

} // namespace corvane::document
