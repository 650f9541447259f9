#include "corvane_document/types/text.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <utility>

namespace corvane::document {

std::string_view describe(TextStyleError error) {
    switch (error) {
        using enum TextStyleError;
    case EmptyFontFamily: return "text font family must not be empty";
    case InvalidFontWeight: return "text font weight must be between 1 and 1000";
    case InvalidFontSize: return "text font size must be finite and positive";
    case InvalidLineHeight: return "text line height must be finite and positive";
    case NonFiniteLetterSpacing: return "text letter spacing must be finite";
    case NonFiniteFill: return "text fill must be finite";
    case InvalidTextStroke: return "text stroke must be finite and non-negative";
    case InvalidTextOpacity: return "text opacity must be between zero and one";
    case InvalidDisplaySize: return "text display size must be finite and positive";
    }
    std::unreachable();
}

Result<void, TextStyleError> validate_text_style(const TextStyle& style) {
    using enum TextStyleError;
    if (utf8::is_blank(style.font_family)) return fail(EmptyFontFamily);
    if (!is_valid_font_weight(style.font_weight)) return fail(InvalidFontWeight);
    if (!is_finite_and_positive(style.font_size)) return fail(InvalidFontSize);
    if (!is_finite_and_positive(style.line_height)) return fail(InvalidLineHeight);
    if (!std::isfinite(style.letter_spacing)) return fail(NonFiniteLetterSpacing);
    if (!is_finite(style.fill)) return fail(NonFiniteFill);
    if (style.stroke && !validate_stroke(*style.stroke)) return fail(InvalidTextStroke);
    if (!in_unit_range(style.opacity)) return fail(InvalidTextOpacity);
    return {};
}

Result<void, TextStyleError> validate_text_entity(const TextEntity& text) {
    CORVANE_TRY(validate_text_style(text.style));
    if (!is_valid_size(text.display_size)) return fail(TextStyleError::InvalidDisplaySize);
    return {};
}

} // namespace corvane::document
