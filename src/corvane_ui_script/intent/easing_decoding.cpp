#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents that carry a clip's easing to others, and that set values at the playhead or key them automatically.
namespace corvane::ui_script {
namespace {

using namespace intent;

Intent decode_copy_animation_easing(const LuaTable& table) { return read_clip_handles<CopyAnimationEasing>(table); }

Intent decode_paste_animation_easing(const LuaTable& table) {
    PasteAnimationEasing paste;
    paste.project = read_handle(table, "project");
    paste.animations = decode_animation_handle_list(read_table(table, "animations"));
    return paste;
}

Intent decode_save_animation_easing(const LuaTable& table) {
    auto save = read_clip_handles<SaveAnimationEasing>(table);
    save.name = read_required_string(table, "name");
    return save;
}

Intent decode_apply_saved_animation_easing(const LuaTable& table) {
    ApplySavedAnimationEasing apply;
    apply.project = read_handle(table, "project");
    apply.animations = decode_animation_handle_list(read_table(table, "animations"));
    apply.name = read_required_string(table, "name");
    return apply;
}

bool read_auto_key(const LuaTable& table) { return read_optional_flag(table, "auto_key").value_or(false); }

Intent decode_set_scalar_at_playhead(const LuaTable& table) {
    auto set = read_clip_handles<SetScalarAtPlayhead>(table);
    set.track = read_handle(table, "track");
    set.time_seconds = read_non_negative_f64(table, "time_seconds");
    set.value = read_finite_f32(table, "value", "animation scalar value");
    set.auto_key = read_auto_key(table);
    return set;
}

// Any of the animatable properties passes here; the editor refuses one that does not suit the value.
editor_core::PropertyAnimationKind read_property(const LuaTable& table) {
    return parse_animation_property(read_required_string(table, "property"));
}

Intent decode_auto_key_scalar_property(const LuaTable& table) {
    AutoKeyScalarProperty key;
    key.project = read_handle(table, "project");
    key.entity = read_handle(table, "entity");
    key.property = read_property(table);
    key.value = read_finite_f32(table, "value", "auto-key value");
    key.auto_key = read_auto_key(table);
    return key;
}

Intent decode_auto_key_group_scalar_property(const LuaTable& table) {
    AutoKeyGroupScalarProperty key;
    key.project = read_handle(table, "project");
    key.group = read_handle(table, "group");
    key.property = read_property(table);
    key.value = read_finite_f32(table, "value", "group auto-key value");
    key.auto_key = read_auto_key(table);
    return key;
}

Intent decode_auto_key_color_property(const LuaTable& table) {
    AutoKeyColorProperty key;
    key.project = read_handle(table, "project");
    key.entity = read_handle(table, "entity");
    key.property = read_property(table);
    key.color = read_colour_channels(table, "auto-key color channel");
    key.auto_key = read_auto_key(table);
    return key;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<CopyAnimationEasing>(decode_copy_animation_easing),
    decoded_intent<PasteAnimationEasing>(decode_paste_animation_easing),
    decoded_intent<SaveAnimationEasing>(decode_save_animation_easing),
    decoded_intent<ApplySavedAnimationEasing>(decode_apply_saved_animation_easing),
    decoded_intent<SetScalarAtPlayhead>(decode_set_scalar_at_playhead),
    decoded_intent<AutoKeyScalarProperty>(decode_auto_key_scalar_property),
    decoded_intent<AutoKeyGroupScalarProperty>(decode_auto_key_group_scalar_property),
    decoded_intent<AutoKeyColorProperty>(decode_auto_key_color_property),
};

} // namespace

std::span<const IntentDecoder> easing_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
