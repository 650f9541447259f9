#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "corvane_text_layout/text_layout.hpp"

namespace corvane::text_layout {

/// A grapheme on its way into a line. Until it is placed, its glyphs are relative to its left edge and baseline.
struct Cell {
    GlyphCluster cluster;
    char32_t first_character = 0;
    std::uint8_t bidi_level = 0;
    bool may_start_line = false;
    bool continues_ligature = false;
};

/// The text between two line breaks, in logical order, with the break that ends it as its last cell.
struct Paragraph {
    std::size_t text_start = 0;
    std::uint8_t bidi_level = 0;
    std::vector<Cell> cells;
};

/// Whether the character ends a paragraph.
bool is_line_break(char32_t character);

constexpr bool is_right_to_left(std::uint8_t bidi_level) { return bidi_level % 2 == 1; }

/// Applies Unicode's rules for graphemes, direction and line breaking. A final line break starts an empty paragraph.
std::vector<Paragraph> split_paragraphs(std::string_view text);

/// The indices of one line's cells from left to right.
std::vector<std::int32_t> visual_order(std::span<const Cell> line);

} // namespace corvane::text_layout
