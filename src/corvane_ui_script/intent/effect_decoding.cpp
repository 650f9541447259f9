#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents on the effects of an entity. The entity is named by texts that may be empty; the effect by a handle.
namespace corvane::ui_script {
namespace {

using namespace intent;
// Each edit sends its effect's other values back as they stand, so every value takes the document's own range.
using document::max_blur_radius, document::max_glow_intensity, document::max_glow_radius, document::max_shadow_spread;

template <class Kind>
Kind read_effect_target(const LuaTable& table) {
    Kind kind;
    kind.project = read_required_string(table, "project");
    kind.entity = read_required_string(table, "entity");
    kind.effect = read_handle(table, "effect");
    return kind;
}

document::Color read_effect_colour(const LuaTable& table, const ChannelLabels& labels) {
    return read_colour_channels(table, {"color_r", "color_g", "color_b", "color_a"}, labels);
}

Intent decode_add_entity_effect(const LuaTable& table) {
    AddEntityEffect add;
    add.project = read_required_string(table, "project");
    add.entity = read_required_string(table, "entity");
    add.kind = read_word(table, "kind", entity_effect_kind_words, "entity effect");
    return add;
}

Intent decode_remove_entity_effect(const LuaTable& table) { return read_effect_target<RemoveEntityEffect>(table); }

Intent decode_set_layer_blur_effect(const LuaTable& table) {
    auto blur = read_effect_target<SetLayerBlurEffect>(table);
    blur.radius = read_ranged_f32(table, "radius", "layer blur radius", 0, max_blur_radius);
    return blur;
}

Intent decode_set_glow_effect(const LuaTable& table) {
    auto glow = read_effect_target<SetGlowEffect>(table);
    glow.radius = read_ranged_f32(table, "radius", "glow radius", 0, max_glow_radius);
    glow.intensity = read_ranged_f32(table, "intensity", "glow intensity", 0, max_glow_intensity);
    glow.color = read_effect_colour(table, {"glow red", "glow green", "glow blue", "glow alpha"});
    return glow;
}

Intent decode_set_drop_shadow_effect(const LuaTable& table) {
    auto shadow = read_effect_target<SetDropShadowEffect>(table);
    shadow.offset_x = read_finite_f32(table, "offset_x", "drop shadow horizontal offset");
    shadow.offset_y = read_finite_f32(table, "offset_y", "drop shadow vertical offset");
    shadow.blur_radius = read_ranged_f32(table, "blur_radius", "drop shadow blur radius", 0, max_blur_radius);
    shadow.spread = read_ranged_f32(table, "spread", "drop shadow spread", 0, max_shadow_spread);
    shadow.color =
        read_effect_colour(table, {"drop shadow red", "drop shadow green", "drop shadow blue", "drop shadow alpha"});
    return shadow;
}

Intent decode_animate_effect_parameter(const LuaTable& table) {
    auto animate = read_effect_target<AnimateEffectParameter>(table);
    animate.parameter = read_word(table, "parameter", document::effect_parameter_words, "entity effect parameter");
    return animate;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<AddEntityEffect>(decode_add_entity_effect),
    decoded_intent<RemoveEntityEffect>(decode_remove_entity_effect),
    decoded_intent<SetLayerBlurEffect>(decode_set_layer_blur_effect),
    decoded_intent<SetGlowEffect>(decode_set_glow_effect),
    decoded_intent<SetDropShadowEffect>(decode_set_drop_shadow_effect),
    decoded_intent<AnimateEffectParameter>(decode_animate_effect_parameter),
};

} // namespace

std::span<const IntentDecoder> effect_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
