#include "corvane_text_layout/text_layout_request.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::text_layout {
namespace {

constexpr float default_size = 16;
constexpr float default_line_height_factor = 1.2f;
constexpr float largest_letter_spacing = 10000;
constexpr std::uint16_t lightest_weight = 1;
constexpr std::uint16_t heaviest_weight = 1000;

float positive_or(float value, float fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

} // namespace

using document::TextSizing;

TextLayoutRequest layout_request(const document::TextStyle& style, float max_width) {
    return {
        .family = style.font_family,
        .size = style.font_size,
        .line_height = style.line_height,
        .letter_spacing = style.letter_spacing,
        .max_width = max_width,
        .weight = style.font_weight,
        .style = style.font_style,
        .alignment = style.alignment,
    };
}

TextLayoutRequest layout_request(const document::TextEntity& text) {
    return layout_request(text.style, width_follows_text(text.sizing) ? 0 : text.display_size.width);
}

TextLayoutRequest resolve_request(TextLayoutRequest request) {
    request.size = positive_or(request.size, default_size);
    request.line_height = positive_or(request.line_height, default_line_height_factor * request.size);
    request.letter_spacing = std::isnan(request.letter_spacing)
                                 ? 0
                                 : std::clamp(request.letter_spacing, -largest_letter_spacing, largest_letter_spacing);
    request.max_width = positive_or(request.max_width, 0);
    request.weight = std::clamp(request.weight, lightest_weight, heaviest_weight);
    return request;
}

bool width_follows_text(TextSizing sizing) {
    return sizing == TextSizing::AutoWidth || sizing == TextSizing::FitContent;
}

bool height_follows_text(TextSizing sizing) {
    return sizing == TextSizing::AutoHeight || sizing == TextSizing::FitContent;
}

} // namespace corvane::text_layout
