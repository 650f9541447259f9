#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents that edit a text entity. Each names its project and entity first.
namespace corvane::ui_script {
namespace {

using namespace intent;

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

// The whole style comes back with each change of one of its rows, so every value takes the range that a document
// holds it in: a text read from a file must stay editable.
Intent decode_set_text_style_properties(const LuaTable& table) {
    auto edit = read_text_target<SetTextStyleProperties>(table);
    edit.font_family = read_non_blank_text(table, "font_family", "font family");
    edit.font_weight = static_cast<std::uint16_t>(
        read_integer_u32(table, "font_weight", document::min_font_weight, document::max_font_weight));
    edit.font_style = read_word(table, "font_style", document::font_style_words, "text font style");
    edit.font_size = read_positive_f32(table, "font_size", "font size");
    edit.line_height = read_positive_f32(table, "line_height", "line height");
    edit.letter_spacing = read_finite_f32(table, "letter_spacing", "letter spacing");
    edit.alignment = read_word(table, "alignment", document::text_alignment_words, "text alignment");
    edit.fill = read_colour(table, "fill", "text fill");
    edit.stroke_enabled = read_flag(table, "stroke_enabled");
    edit.stroke = read_colour(table, "stroke", "text stroke");
    edit.stroke_width = read_ranged_f32(table, "stroke_width", "text stroke width", 0, document::max_stroke_width);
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
