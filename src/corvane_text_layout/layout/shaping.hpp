#pragma once

#include <string_view>

#include "corvane_text_layout/layout/font_selector.hpp"
#include "corvane_text_layout/layout/paragraph.hpp"

namespace corvane::text_layout {

/// Gives each cell of a paragraph of `text` its font, glyphs and advance. The request must be resolved.
void shape_paragraph(Paragraph& paragraph, std::string_view text, const TextLayoutRequest& request,
                     FontSelector& fonts);

} // namespace corvane::text_layout
