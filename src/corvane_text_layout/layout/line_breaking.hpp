#pragma once

#include <span>
#include <vector>

#include "corvane_text_layout/layout/paragraph.hpp"

namespace corvane::text_layout {

/// One line of a paragraph, in logical order.
struct BrokenLine {
    std::span<Cell> cells;
    std::size_t content_count = 0; ///< The cells before its trailing spaces and line break.
    float content_width = 0;

    std::span<Cell> content() const { return cells.first(content_count); }
    std::span<Cell> hanging() const { return cells.subspan(content_count); }
};

/// Fills each line as far as `max_width` allows (0 for no limit), and cuts a word that is wider than a whole line.
/// An empty paragraph gives one empty line.
std::vector<BrokenLine> break_lines(std::span<Cell> paragraph, float max_width, float letter_spacing);

} // namespace corvane::text_layout
