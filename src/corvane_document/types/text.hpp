#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/stroke.hpp"
#include "corvane_document/types/text_animation.hpp"
#include "corvane_document/types/values.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::document {

enum class FontStyle : std::uint8_t { Normal, Italic, Oblique };
inline constexpr auto font_style_words = word_table<FontStyle>({
    {FontStyle::Normal, "normal"},
    {FontStyle::Italic, "italic"},
    {FontStyle::Oblique, "oblique"},
});

enum class TextAlignment : std::uint8_t { Start, Center, End, Justified };
inline constexpr auto text_alignment_words = word_table<TextAlignment>({
    {TextAlignment::Start, "start"},
    {TextAlignment::Center, "center"},
    {TextAlignment::End, "end"},
    {TextAlignment::Justified, "justified"},
});

enum class TextSizing : std::uint8_t { Fixed, AutoWidth, AutoHeight, FitContent };
inline constexpr auto text_sizing_words = word_table<TextSizing>({
    {TextSizing::Fixed, "fixed"},
    {TextSizing::AutoWidth, "auto_width"},
    {TextSizing::AutoHeight, "auto_height"},
    {TextSizing::FitContent, "fit_content"},
});

inline constexpr std::uint16_t min_font_weight = 1;
inline constexpr std::uint16_t max_font_weight = 1000;
constexpr bool is_valid_font_weight(std::uint16_t weight) {
    return weight >= min_font_weight && weight <= max_font_weight;
}

struct TextStyle {
    std::string font_family = "Roboto";
    std::uint16_t font_weight = 400;
    FontStyle font_style = FontStyle::Normal;
    float font_size = 16;
    float line_height = 19.2f; ///< The distance between baselines, not a multiple of the size.
    float letter_spacing = 0;
    TextAlignment alignment = TextAlignment::Start;
    Color fill = opaque_black;
    std::optional<WireStroke> stroke;
    float opacity = 1;
    bool operator==(const TextStyle&) const = default;
};

inline TextStyle default_entity_text_style() { return {}; }

struct TextEntity {
    std::string content;
    TextStyle style;
    TextSizing sizing = TextSizing::Fixed;
    Size display_size{200, 80};

    // Set by evaluation only, and never written to a file.
    float reveal_fraction = 1; ///< The share of graphemes shown: from the start, or from the end when negative.
    std::optional<TextTransitionState> transition;
    std::optional<TextRevealState> reveal;

    bool operator==(const TextEntity&) const = default;
};

enum class TextStyleError : std::uint8_t {
    EmptyFontFamily,
    InvalidFontWeight,
    InvalidFontSize,
    InvalidLineHeight,
    NonFiniteLetterSpacing,
    NonFiniteFill,
    InvalidTextStroke,
    InvalidTextOpacity,
    InvalidDisplaySize,
};
std::string_view describe(TextStyleError error);

Result<void, TextStyleError> validate_text_style(const TextStyle& style);
/// The style, then the display size.
Result<void, TextStyleError> validate_text_entity(const TextEntity& text);

} // namespace corvane::document
