#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents on the masks of a group, and the end of a continuous edit.
namespace corvane::ui_script {
namespace {

using namespace intent;

template <class Kind>
Kind read_group(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.group = read_handle(table, "group");
    return kind;
}

template <class Kind>
Kind read_mask(const LuaTable& table) {
    auto kind = read_group<Kind>(table);
    kind.mask = read_handle(table, "mask");
    return kind;
}

document::MaskMode read_mask_kind(const LuaTable& table) {
    return read_word(table, "kind", document::mask_mode_words, "group mask kind");
}

Intent decode_add_group_mask(const LuaTable& table) {
    auto add = read_group<AddGroupMask>(table);
    add.kind = read_mask_kind(table);
    return add;
}

Intent decode_add_path_group_mask(const LuaTable& table) {
    auto add = read_group<AddPathGroupMask>(table);
    add.entity = read_handle(table, "entity");
    add.kind = read_mask_kind(table);
    return add;
}

Intent decode_remove_group_mask(const LuaTable& table) { return read_mask<RemoveGroupMask>(table); }

Intent decode_move_group_mask(const LuaTable& table) {
    auto move = read_mask<MoveGroupMask>(table);
    move.direction = read_word(table, "direction", group_mask_move_direction_words, "group mask move direction");
    return move;
}

Intent decode_set_group_mask_properties(const LuaTable& table) {
    auto set = read_mask<SetGroupMaskProperties>(table);
    // Each field sends the others back as they stand, so each takes what a document holds; the editor judges the
    // whole mask by the document's own rule.
    set.x = read_finite_f32(table, "x", "mask horizontal position");
    set.y = read_finite_f32(table, "y", "mask vertical position");
    set.scale = read_positive_f32(table, "scale", "mask scale");
    set.rotation_degrees = read_finite_f64(table, "rotation_degrees", "mask rotation");
    set.opacity = read_unit_f32(table, "opacity", "mask opacity");
    return set;
}

Intent decode_animate_group_mask_parameter(const LuaTable& table) {
    auto animate = read_mask<AnimateGroupMaskParameter>(table);
    animate.parameter = read_word(table, "parameter", document::mask_parameter_words, "group mask parameter");
    return animate;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<AddGroupMask>(decode_add_group_mask),
    decoded_intent<AddPathGroupMask>(decode_add_path_group_mask),
    decoded_intent<RemoveGroupMask>(decode_remove_group_mask),
    decoded_intent<MoveGroupMask>(decode_move_group_mask),
    decoded_intent<SetGroupMaskProperties>(decode_set_group_mask_properties),
    decoded_intent<AnimateGroupMaskParameter>(decode_animate_group_mask_parameter),
    plain_intent<CommitEdit>(),
};

} // namespace

std::span<const IntentDecoder> mask_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
