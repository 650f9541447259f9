#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents that edit a text entity. Each names its project and entity first.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr std::uint32_t max_font_weight = 1000;
constexpr float max_font_size = 1024;
constexpr float max_line_height = 2048;
constexpr float max_letter_spacing = 10000;
constexpr float min_stroke_width = 0.1f;
constexpr float max_stroke_width = 200;

template <class Kind>
Kind read_text_target(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.entity = read_handle(table, "entity");
    return kind;
}

Intent decode_set_text_content(const LuaTable& table) {
    auto edit = read_text_target<SetTextContent>(table);
    edit.content = read_strict_string(table, "content");
    return edit;
}

Intent decode_set_text_typography(const LuaTable& table) {
    auto edit = read_text_target<SetTextTypography>(table);
    edit.font_size = read_positive_f32(table, "font_size", "text font size");
    edit.line_height = read_positive_f32(table, "line_height", "text line height");
    return edit;
}

Intent decode_set_text_color(const LuaTable& table) {
    auto edit = read_text_target<SetTextColor>(table);
    constexpr std::string_view label = "text color channel";
    edit.color =
        read_colour_channels(table, {"color_r", "color_g", "color_b", "color_a"}, {label, label, label, label});
    return edit;
}

Intent decode_set_text_opacity(const LuaTable& table) {
    auto edit = read_text_target<SetTextOpacity>(table);
    edit.opacity = read_unit_f32(table, "opacity", "text opacity");
    return edit;
}

Intent decode_set_text_box_size(const LuaTable& table) {
    auto edit = read_text_target<SetTextBoxSize>(table);
    edit.width = read_positive_f32(table, "width", "text container width");
    edit.height = read_positive_f32(table, "height", "text container height");
    return edit;
}

Intent decode_set_text_fit_content(const LuaTable& table) {
    auto edit = read_text_target<SetTextFitContent>(table);
    edit.enabled = read_flag(table, "enabled");
    return edit;
}

Intent decode_set_text_style_properties(const LuaTable& table) {
    auto edit = read_text_target<SetTextStyleProperties>(table);
    edit.font_family = read_non_blank_text(table, "font_family", "font family");
    edit.font_weight = static_cast<std::uint16_t>(read_integer_u32(table, "font_weight", 1, max_font_weight));
    edit.font_style = read_word(table, "font_style", document::font_style_words, "text font style");
    edit.font_size = read_ranged_f32(table, "font_size", "font size", 1, max_font_size);
    edit.line_height = read_ranged_f32(table, "line_height", "line height", 1, max_line_height);
    edit.letter_spacing =
        read_ranged_f32(table, "letter_spacing", "letter spacing", -max_letter_spacing, max_letter_spacing);
    edit.alignment = read_word(table, "alignment", document::text_alignment_words, "text alignment");
    edit.fill = read_colour(table, "fill", "text fill");
    edit.stroke_enabled = read_flag(table, "stroke_enabled");
    edit.stroke = read_colour(table, "stroke", "text stroke");
    edit.stroke_width = read_ranged_f32(table, "stroke_width", "text stroke width", min_stroke_width, max_stroke_width);
    edit.opacity = read_unit_f32(table, "opacity", "text opacity");
    return edit;
}

Intent decode_set_text_sizing_mode(const LuaTable& table) {
    auto edit = read_text_target<SetTextSizingMode>(table);
    edit.sizing = read_word(table, "sizing", document::text_sizing_words, "text sizing mode");
    return edit;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<SetTextContent>(decode_set_text_content),
    decoded_intent<SetTextTypography>(decode_set_text_typography),
    decoded_intent<SetTextColor>(decode_set_text_color),
    decoded_intent<SetTextOpacity>(decode_set_text_opacity),
    decoded_intent<SetTextBoxSize>(decode_set_text_box_size),
    decoded_intent<SetTextFitContent>(decode_set_text_fit_content),
    decoded_intent<SetTextStyleProperties>(decode_set_text_style_properties),
    decoded_intent<SetTextSizingMode>(decode_set_text_sizing_mode),
};

} // namespace

std::span<const IntentDecoder> text_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
