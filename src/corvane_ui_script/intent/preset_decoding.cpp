#include "corvane_intent/script_words.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <fmt/format.h>

// Intents of the presets panel: built-in animation presets, the user's motion presets and text motion. Motion
// preset ids stay text; whether a preset suits the selection is the editor's to say.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr double max_preset_stagger_seconds = 60;
constexpr std::size_t max_preset_id_bytes = 128;
constexpr std::size_t max_preset_name_bytes = 128;
constexpr std::size_t max_preset_description_bytes = 4096;
constexpr std::size_t max_changing_text_bytes = 16384;
constexpr std::size_t max_counter_affix_bytes = 64;

std::optional<editor_core::AnimationPreset> parse_animation_preset_id(std::string_view id) {
    return editor_core::animation_preset_words.find(id);
}

editor_core::AnimationPreset read_animation_preset(const LuaTable& table) {
    const std::string id = read_required_string(table, "preset");
    const auto preset = parse_animation_preset_id(id);
    if (!preset) reject_unknown("animation preset", id);
    return *preset;
}

Intent decode_apply_animation_preset(const LuaTable& table) {
    return ApplyAnimationPreset{.preset = read_animation_preset(table)};
}

Intent decode_apply_animation_preset_to_selection(const LuaTable& table) {
    const std::string id = read_required_string(table, "preset");
    ApplyAnimationPresetToSelection apply;
    apply.stagger.seconds = read_stagger_seconds(table);
    apply.stagger.reverse = read_optional_flag(table, "reverse").value_or(false);
    apply.stagger.distribute = read_optional_flag(table, "distribute").value_or(false);
    const auto preset = parse_animation_preset_id(id);
    if (!preset || apply.stagger.seconds > max_preset_stagger_seconds)
        reject(fmt::format("invalid animation preset '{}'", id));
    apply.preset = *preset;
    return apply;
}

Intent decode_apply_animation_preset_grouped(const LuaTable& table) {
    ApplyAnimationPresetGrouped apply;
    apply.preset = read_animation_preset(table);
    apply.project = read_handle(table, "project");
    apply.animation = read_handle(table, "animation");
    return apply;
}

Intent decode_begin_animation_preset_drag(const LuaTable& table) {
    return BeginAnimationPresetDrag{.preset = read_animation_preset(table)};
}

Intent decode_save_motion_preset(const LuaTable& table) {
    SaveMotionPreset save;
    save.project = read_handle(table, "project");
    save.animations = decode_animation_handle_list(read_table(table, "animations"));
    save.name = read_bounded_text(table, "name", "motion preset name", max_preset_name_bytes);
    save.description =
        read_optional_bounded_text(table, "description", "motion preset description", max_preset_description_bytes);
    return save;
}

std::string read_motion_preset_id(const LuaTable& table) {
    return read_bounded_text(table, "preset", "motion preset ID", max_preset_id_bytes);
}

Intent decode_apply_motion_preset(const LuaTable& table) {
    return ApplyMotionPreset{.preset = read_motion_preset_id(table)};
}

Intent decode_delete_motion_preset(const LuaTable& table) {
    return DeleteMotionPreset{.preset = read_motion_preset_id(table)};
}

Intent decode_set_motion_preset_favorite(const LuaTable& table) {
    SetMotionPresetFavorite favorite;
    favorite.preset = read_motion_preset_id(table);
    favorite.favorite = read_flag(table, "favorite");
    return favorite;
}

/// The request only when every part of it is known; any preset takes any appearance here.
std::optional<ApplyTextMotionPreset> parse_text_motion_preset(std::string_view preset, std::string_view target,
                                                              std::string_view order, double stagger_seconds,
                                                              std::string_view appearance) {
    if (stagger_seconds > max_preset_stagger_seconds) return std::nullopt;
    const auto known_preset = text_motion::text_motion_preset_from_word(preset);
    const auto known_target = text_motion::text_motion_target_from_word(target);
    const auto known_order = text_motion::text_motion_order_from_word(order);
    const auto known_appearance = text_motion::type_on_appearance_from_word(appearance);
    if (!known_preset || !known_target || !known_order || !known_appearance) return std::nullopt;
    return ApplyTextMotionPreset{.preset = *known_preset,
                                 .target = *known_target,
                                 .order = *known_order,
                                 .appearance = *known_appearance,
                                 .stagger_seconds = stagger_seconds};
}

Intent decode_apply_text_motion_preset(const LuaTable& table) {
    const std::string preset = read_required_string(table, "preset");
    const std::string target = read_required_string(table, "target");
    const std::string order = read_required_string(table, "order");
    const std::string appearance = read_optional_string(table, "appearance").value_or("normal");
    const double stagger_seconds = read_stagger_seconds(table);
    const auto request = parse_text_motion_preset(preset, target, order, stagger_seconds, appearance);
    if (!request)
        reject(fmt::format("invalid text motion preset '{}' for target '{}' and order '{}'", preset, target, order));
    return *request;
}

Intent decode_add_text_content_animation(const LuaTable& table) {
    AddTextContentAnimation add;
    add.from = read_bounded_text(table, "from", "change text start", max_changing_text_bytes);
    add.to = read_bounded_text(table, "to", "change text end", max_changing_text_bytes);
    add.duration_seconds = read_positive_f64(table, "duration_seconds", "animation duration");
    add.transition = read_optional_word(table, "transition", script_text_transition_words, "text change transition",
                                        document::TextTransitionKind::Fade);
    return add;
}

Intent decode_add_text_counter_animation(const LuaTable& table) {
    AddTextCounterAnimation add;
    add.from = read_finite_f64(table, "from", "counter start");
    add.to = read_finite_f64(table, "to", "counter end");
    add.prefix = read_strict_bounded_text(table, "prefix", "counter prefix", max_counter_affix_bytes);
    add.suffix = read_strict_bounded_text(table, "suffix", "counter suffix", max_counter_affix_bytes);
    add.decimals = read_byte(table, "decimals");
    add.use_grouping = read_optional_flag(table, "use_grouping").value_or(false);
    add.minimum_integer_digits = read_byte(table, "minimum_integer_digits", 0);
    add.duration_seconds = read_positive_f64(table, "duration_seconds", "animation duration");
    return add;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<ApplyAnimationPreset>(decode_apply_animation_preset),
    decoded_intent<ApplyAnimationPresetToSelection>(decode_apply_animation_preset_to_selection),
    decoded_intent<ApplyAnimationPresetGrouped>(decode_apply_animation_preset_grouped),
    decoded_intent<SaveMotionPreset>(decode_save_motion_preset),
    decoded_intent<ApplyMotionPreset>(decode_apply_motion_preset),
    decoded_intent<SetMotionPresetFavorite>(decode_set_motion_preset_favorite),
    decoded_intent<DeleteMotionPreset>(decode_delete_motion_preset),
    decoded_intent<ApplyTextMotionPreset>(decode_apply_text_motion_preset),
    decoded_intent<AddTextContentAnimation>(decode_add_text_content_animation),
    decoded_intent<AddTextCounterAnimation>(decode_add_text_counter_animation),
    decoded_intent<BeginAnimationPresetDrag>(decode_begin_animation_preset_drag),
    plain_intent<BeginTextInterpolationDrag>(),
};

} // namespace

std::span<const IntentDecoder> preset_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
