#pragma once

#include "corvane_document/types/text.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <string_view>

// Sizing a text so that it fills a box without leaving it.
namespace corvane::ai {

struct TextFitRequest {
    std::string_view family;
    std::uint16_t weight = 400;
    document::TextAlignment alignment = document::TextAlignment::Start;
    float width = 0;           ///< The box's width, at which lines wrap.
    float max_height = 0;      ///< The most the wrapped lines may take.
    float max_size = 0;        ///< The size wanted when there is room for it.
    float line_height = 1.1f;  ///< Times the size.
    float letter_spacing = 0;  ///< Times the size.
    std::size_t max_lines = 0; ///< 0: as many as fit.
};

struct FittedText {
    float size = 0;
    float letter_spacing = 0;
    float line_height = 0;
    float width = 0;  ///< Of the widest line.
    float height = 0; ///< Of all lines.
    std::size_t lines = 0;
};

/// The largest size up to `max_size` at which the text wraps inside the box, breaking lines only between words.
/// A text that fits at no size gives size 0.
FittedText fit_text(text_layout::TextLayoutContext& context, std::string_view text, const TextFitRequest& request);

} // namespace corvane::ai
