#include "corvane_document/evaluation/property_application.hpp"

#include "corvane_document/evaluation/blending.hpp"
#include "corvane_document/evaluation/counter_text.hpp"
#include "corvane_document/evaluation/size_property.hpp"

namespace corvane::document {
namespace {

constexpr float default_line_spacing = 1.2f;
constexpr ScalarRange scale_scalar{.fallback = 1, .min = 0};
constexpr ScalarRange blur_scalar{.min = 0, .max = max_blur_radius};

/// One sampled value, ready to be blended onto a field.
struct Sampled {
    const KeyframeValue& value;
    TrackBlend blend;

    void onto(float& field, const ScalarRange& range) const { blend_scalar(field, value, blend, range); }
    void onto(Color& field) const { blend_color(field, value, blend); }

    /// For values that cannot be added or multiplied.
    template <class Value>
    const Value* replacement() const {
        return blend == TrackBlend::Replace ? std::get_if<Value>(&value) : nullptr;
    }

    template <class Value>
    void replace(Value& field) const {
        if (const Value* next = replacement<Value>()) field = *next;
    }
};

void apply_to_stroke(WireStroke& stroke, PropertyKind property, const Sampled& sampled) {
    if (property == PropertyKind::StrokeColor) sampled.onto(stroke.color);
    if (property == PropertyKind::StrokeWidth) sampled.onto(stroke.width, non_negative_scalar);
}

void apply_to_shape(Shape& shape, PropertyKind property, const Sampled& sampled) {
    if (shape.fill && property == PropertyKind::FillColor) sampled.onto(shape.fill->color);
    if (shape.stroke) apply_to_stroke(*shape.stroke, property, sampled);
    if (auto* rectangle = std::get_if<RectangleGeometry>(&shape.geometry)) {
        if (property == PropertyKind::CornerRadius) sampled.onto(rectangle->corner_radius, non_negative_scalar);
    } else if (auto* path = std::get_if<PathGeometry>(&shape.geometry)) {
        if (property == PropertyKind::StrokeReveal) sampled.onto(shape.stroke_reveal, unit_scalar);
        if (property == PropertyKind::PathGeometry) sampled.replace(*path);
    }
}

/// Text without an outline counts as having one of no width in its own colour, so that a track can grow it.
void apply_text_stroke_width(TextStyle& style, const Sampled& sampled) {
    WireStroke stroke = style.stroke.value_or(WireStroke{.color = style.fill, .width = 0, .join = StrokeJoin::Round});
    sampled.onto(stroke.width, non_negative_scalar);
    if (style.stroke || stroke.width > 0) style.stroke = std::move(stroke);
}

void apply_counter(std::string& content, const Sampled& sampled) {
    if (const auto* integer = sampled.replacement<std::int64_t>()) content = std::to_string(*integer);
    if (const auto* counter = sampled.replacement<CounterValue>()) content = format_counter_text(*counter);
}

void apply_to_text(TextEntity& text, PropertyKind property, const Sampled& sampled) {
    TextStyle& style = text.style;
    switch (property) {
    case PropertyKind::TextReveal: return sampled.onto(text.reveal_fraction, {.fallback = 1, .min = -1, .max = 1});
    case PropertyKind::LetterSpacing: return sampled.onto(style.letter_spacing, any_scalar);
    case PropertyKind::LineHeight:
        return sampled.onto(style.line_height,
                            {.fallback = default_line_spacing * style.font_size, .min = positive_scalar.min});
    case PropertyKind::TextContent: return sampled.replace(text.content);
    case PropertyKind::TextCounter: return apply_counter(text.content, sampled);
    case PropertyKind::FillColor: return sampled.onto(style.fill);
    case PropertyKind::StrokeWidth: return apply_text_stroke_width(style, sampled);
    default: return;
    }
}

void apply_to_shadow(DropShadowEffect& shadow, EffectParameter parameter, const Sampled& sampled) {
    switch (parameter) {
    case EffectParameter::DropShadowOffsetX: return sampled.onto(shadow.offset.x, any_scalar);
    case EffectParameter::DropShadowOffsetY: return sampled.onto(shadow.offset.y, any_scalar);
    case EffectParameter::DropShadowBlurRadius: return sampled.onto(shadow.blur_radius, blur_scalar);
    case EffectParameter::DropShadowSpread: return sampled.onto(shadow.spread, {.min = 0, .max = max_shadow_spread});
    case EffectParameter::DropShadowColor: return sampled.onto(shadow.color);
    case EffectParameter::LayerBlurRadius: return;
    }
}

void apply_to_effect(Effect& effect, EffectParameter parameter, const Sampled& sampled) {
    if (auto* blur = std::get_if<LayerBlurEffect>(&effect)) {
        if (parameter == EffectParameter::LayerBlurRadius) sampled.onto(blur->radius, blur_scalar);
    } else if (auto* shadow = std::get_if<DropShadowEffect>(&effect)) {
        DropShadowEffect changed = *shadow;
        apply_to_shadow(changed, parameter, sampled);
        if (validate_effect(changed)) *shadow = changed;
    }
}

void apply_to_mask(GroupMask& mask, MaskParameter parameter, const Sampled& sampled) {
    switch (parameter) {
    case MaskParameter::PositionX: return sampled.onto(mask.transform.position.x, any_scalar);
    case MaskParameter::PositionY: return sampled.onto(mask.transform.position.y, any_scalar);
    case MaskParameter::Scale: return sampled.onto(mask.transform.scale, positive_scalar);
    case MaskParameter::Rotation: return sampled.onto(mask.transform.rotation, any_scalar);
    case MaskParameter::Opacity:
        if (mask.kind == MaskMode::Alpha) sampled.onto(mask.opacity, opacity_scalar);
        return;
    }
}

} // namespace

void apply_transform_property(Transform& transform, PropertyKind property, TrackBlend blend,
                              const KeyframeValue& sample) {
    const Sampled sampled{sample, blend};
    switch (property) {
    case PropertyKind::PositionX: return sampled.onto(transform.position.x, any_scalar);
    case PropertyKind::PositionY: return sampled.onto(transform.position.y, any_scalar);
    case PropertyKind::Rotation: return sampled.onto(transform.rotation, any_scalar);
    case PropertyKind::Scale: return sampled.onto(transform.scale, scale_scalar);
    case PropertyKind::ScaleX: return sampled.onto(transform.scale_x, scale_scalar);
    case PropertyKind::ScaleY: return sampled.onto(transform.scale_y, scale_scalar);
    case PropertyKind::Opacity: return sampled.onto(transform.opacity, opacity_scalar);
    default: return;
    }
}

void apply_entity_property(Entity& entity, const AnimatedProperty& property, TrackBlend blend,
                           const KeyframeValue& sample) {
    const Sampled sampled{sample, blend};
    switch (property.kind) {
    case PropertyKind::Width:
    case PropertyKind::Height: return apply_size_property(entity, property.kind, blend, sample);
    case PropertyKind::Visibility: return sampled.replace(entity.visible);
    case PropertyKind::Effect:
        if (auto* instance = entity.find_effect(property.effect.effect))
            apply_to_effect(instance->effect, property.effect.parameter, sampled);
        return;
    default:
        apply_transform_property(entity.transform, property.kind, blend, sample);
        if (Shape* shape = entity.shape()) apply_to_shape(*shape, property.kind, sampled);
        if (TextEntity* text = entity.text()) apply_to_text(*text, property.kind, sampled);
    }
}

void apply_group_property(Group& group, const AnimatedProperty& property, TrackBlend blend,
                          const KeyframeValue& sample) {
    const Sampled sampled{sample, blend};
    switch (property.kind) {
    case PropertyKind::Visibility: return sampled.replace(group.visible);
    case PropertyKind::Mask:
        if (GroupMask* mask = group.find_mask(property.mask.mask))
            apply_to_mask(*mask, property.mask.parameter, sampled);
        return;
    default: return apply_transform_property(group.transform, property.kind, blend, sample);
    }
}

void apply_3d_property(Entity3d& state, PropertyKind property, TrackBlend blend, const KeyframeValue& sample) {
    const Sampled sampled{sample, blend};
    Material3d& material = state.material;
    switch (property) {
    case PropertyKind::PositionZ: return sampled.onto(state.position_z, {.min = -max_depth_3d, .max = max_depth_3d});
    case PropertyKind::RotationX: return sampled.onto(state.rotation_x, any_scalar);
    case PropertyKind::RotationY: return sampled.onto(state.rotation_y, any_scalar);
    case PropertyKind::ExtrusionDepth: return sampled.onto(state.extrusion_depth, {.min = 0, .max = max_depth_3d});
    case PropertyKind::MaterialMetallic: return sampled.onto(material.metallic, unit_scalar);
    case PropertyKind::MaterialRoughness:
        return sampled.onto(material.roughness, {.fallback = Material3d{}.roughness, .min = 0, .max = 1});
    case PropertyKind::MaterialEmissive: return sampled.onto(material.emissive);
    case PropertyKind::MaterialFresnelColor: return sampled.onto(material.fresnel_color);
    case PropertyKind::MaterialFresnelStrength: return sampled.onto(material.fresnel_strength, unit_scalar);
    case PropertyKind::MaterialMatcapStrength: return sampled.onto(material.matcap_strength, unit_scalar);
    case PropertyKind::MaterialMatcapRotation:
        return sampled.onto(material.matcap_rotation_degrees, {.min = -360, .max = 360});
    default: return;
    }
}

} // namespace corvane::document
