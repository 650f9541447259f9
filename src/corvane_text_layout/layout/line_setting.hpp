#pragma once

#include <vector>

#include "corvane_text_layout/layout/paragraph.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

namespace corvane::text_layout {

/// Breaks shaped paragraphs into lines, then orders, aligns and stacks them. The request must be resolved.
/// Baselines follow `primary` alone, so that typing a letter of another font moves nothing.
TextLayout set_lines(std::vector<Paragraph> paragraphs, const TextLayoutRequest& request, const Font& primary);

} // namespace corvane::text_layout
