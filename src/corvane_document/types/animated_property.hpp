#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/keyframe.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane::document {

enum class PropertyKind : std::uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    Scale,
    Rotation,
    RotationX,
    RotationY,
    ExtrusionDepth,
    MaterialMetallic,
    MaterialRoughness,
    MaterialEmissive,
    MaterialFresnelColor,
    MaterialFresnelStrength,
    MaterialMatcapStrength,
    MaterialMatcapRotation,
    Opacity,
    Width,
    Height,
    TextReveal,
    LetterSpacing,
    LineHeight,
    Visibility,
    TextContent,
    TextTransition,
    TextTransitionDisplacement,
    TextCounter,
    FillColor,
    StrokeColor,
    StrokeWidth,
    StrokeReveal,
    CornerRadius,
    PathGeometry,
    Effect,
    Mask,
};

/// What the target of a clip must be for one of its tracks to animate a property.
enum class PropertyTarget : std::uint8_t {
    Any,       ///< No rule: where the property does not apply, the track does nothing.
    Node,      ///< An existing entity or group.
    Entity,    ///< An existing entity.
    Text,      ///< A text entity.
    PathShape, ///< A shape whose geometry is a path.
    Entity3d,  ///< A shape or text with a 3D state.
    Effect,    ///< The entity that carries the effect.
    Mask,      ///< The group that carries the mask.
};

struct PropertyInfo {
    std::string_view word;
    KeyframeValueKind value; ///< A counter also takes integers, and a drop shadow's colour takes colours.
    PropertyTarget target;
};

/// Every animatable property, in the order of `PropertyKind`.
inline constexpr auto animatable_properties = std::to_array<PropertyInfo>({
    {"position_x", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"position_y", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"position_z", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"scale_x", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"scale_y", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"scale", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"rotation", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"rotation_x", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"rotation_y", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"extrusion_depth", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"material_metallic", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"material_roughness", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"material_emissive", KeyframeValueKind::Color, PropertyTarget::Entity3d},
    {"material_fresnel_color", KeyframeValueKind::Color, PropertyTarget::Entity3d},
    {"material_fresnel_strength", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"material_matcap_strength", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"material_matcap_rotation", KeyframeValueKind::Scalar, PropertyTarget::Entity3d},
    {"opacity", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"width", KeyframeValueKind::Scalar, PropertyTarget::Entity},
    {"height", KeyframeValueKind::Scalar, PropertyTarget::Entity},
    {"text_reveal", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"letter_spacing", KeyframeValueKind::Scalar, PropertyTarget::Text},
    {"line_height", KeyframeValueKind::Scalar, PropertyTarget::Text},
    {"visibility", KeyframeValueKind::Bool, PropertyTarget::Node},
    {"text_content", KeyframeValueKind::Text, PropertyTarget::Text},
    {"text_transition", KeyframeValueKind::TextTransition, PropertyTarget::Text},
    {"text_transition_displacement", KeyframeValueKind::TextTransitionDisplacement, PropertyTarget::Text},
    {"text_counter", KeyframeValueKind::Counter, PropertyTarget::Text},
    {"fill_color", KeyframeValueKind::Color, PropertyTarget::Any},
    {"stroke_color", KeyframeValueKind::Color, PropertyTarget::Any},
    {"stroke_width", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"stroke_reveal", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"corner_radius", KeyframeValueKind::Scalar, PropertyTarget::Any},
    {"path_geometry", KeyframeValueKind::Path, PropertyTarget::PathShape},
    {"effect", KeyframeValueKind::Scalar, PropertyTarget::Effect},
    {"mask", KeyframeValueKind::Scalar, PropertyTarget::Mask},
});
static_assert(animatable_properties.size() == static_cast<std::size_t>(PropertyKind::Mask) + 1);

constexpr const PropertyInfo& property_info(PropertyKind kind) {
    return animatable_properties[static_cast<std::size_t>(kind)];
}

inline constexpr auto property_kind_words = [] {
    WordTable<PropertyKind, animatable_properties.size()> table{};
    for (std::size_t index = 0; index < table.size(); ++index)
        table.rows[index] = {static_cast<PropertyKind>(index), animatable_properties[index].word};
    return table;
}();

enum class EffectParameter : std::uint8_t {
    LayerBlurRadius,
    DropShadowOffsetX,
    DropShadowOffsetY,
    DropShadowBlurRadius,
    DropShadowSpread,
    DropShadowColor,
};
inline constexpr auto effect_parameter_words = word_table<EffectParameter>({
    {EffectParameter::LayerBlurRadius, "layer_blur_radius"},
    {EffectParameter::DropShadowOffsetX, "drop_shadow_offset_x"},
    {EffectParameter::DropShadowOffsetY, "drop_shadow_offset_y"},
    {EffectParameter::DropShadowBlurRadius, "drop_shadow_blur_radius"},
    {EffectParameter::DropShadowSpread, "drop_shadow_spread"},
    {EffectParameter::DropShadowColor, "drop_shadow_color"},
});

enum class MaskParameter : std::uint8_t { PositionX, PositionY, Scale, Rotation, Opacity };
inline constexpr auto mask_parameter_words = word_table<MaskParameter>({
    {MaskParameter::PositionX, "position_x"},
    {MaskParameter::PositionY, "position_y"},
    {MaskParameter::Scale, "scale"},
    {MaskParameter::Rotation, "rotation"},
    {MaskParameter::Opacity, "opacity"},
});

/// A parameter of one effect of the clip's target entity.
struct EffectProperty {
    EffectID effect;
    EffectParameter parameter = EffectParameter::LayerBlurRadius;
    bool operator==(const EffectProperty&) const = default;
};

/// A parameter of one mask of the clip's target group.
struct MaskProperty {
    MaskID mask;
    MaskParameter parameter = MaskParameter::PositionX;
    bool operator==(const MaskProperty&) const = default;
};

/// What a track animates. A plain kind, an `EffectProperty` and a `MaskProperty` all convert to it.
struct AnimatedProperty {
    PropertyKind kind = PropertyKind::PositionX;
    EffectProperty effect; ///< Left at its default unless `kind` is `Effect`.
    MaskProperty mask;     ///< Left at its default unless `kind` is `Mask`.

    AnimatedProperty() = default;
    AnimatedProperty(PropertyKind plain) : kind(plain) {}
    AnimatedProperty(EffectProperty parameter) : kind(PropertyKind::Effect), effect(parameter) {}
    AnimatedProperty(MaskProperty parameter) : kind(PropertyKind::Mask), mask(parameter) {}

    bool operator==(const AnimatedProperty&) const = default;
};

/// The kind of value that the property's keyframes hold.
KeyframeValueKind value_kind_of(const AnimatedProperty& property);
/// Discrete properties (visibility and the four of a text's content) can only replace the value they animate.
bool is_discrete(PropertyKind kind);
/// The value is of the property's kind, finite and within that kind's limits.
bool keyframe_value_matches_property(const AnimatedProperty& property, const KeyframeValue& value);

} // namespace corvane::document
