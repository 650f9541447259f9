#pragma once

#include <cstdint>
#include <string>

#include "corvane_document/types/text.hpp"

namespace corvane::text_layout {

/// The style of one layout. Lengths are in pixels; any value is accepted.
struct TextLayoutRequest {
    std::string family;
    float size = 16;
    float line_height = 0; ///< From baseline to baseline; 1.2 times the size unless finite and positive.
    float letter_spacing = 0;
    float max_width = 0; ///< Lines wrap at and align within this width, if it is finite and positive.
    std::uint16_t weight = 400;
    document::FontStyle style = document::FontStyle::Normal;
    document::TextAlignment alignment = document::TextAlignment::Start;

    bool operator==(const TextLayoutRequest&) const = default;
};

TextLayoutRequest layout_request(const document::TextStyle& style, float max_width = 0);
/// Wraps at the box's width when the sizing fixes it.
TextLayoutRequest layout_request(const document::TextEntity& text);

/// The request with its defaults filled in and its values in range. A `max_width` of 0 means none.
TextLayoutRequest resolve_request(TextLayoutRequest request);

/// Whether a box takes this dimension from its text.
bool width_follows_text(document::TextSizing sizing);
bool height_follows_text(document::TextSizing sizing);

} // namespace corvane::text_layout
