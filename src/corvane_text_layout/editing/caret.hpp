#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "corvane_base/geometry/rect.hpp"
#include "corvane_text_layout/text_layout.hpp"

namespace corvane::text_layout {

/// One offset has two places at a wrap and where the direction changes: before the text that follows it (downstream)
/// or after the text that precedes it (upstream).
enum class Affinity : std::uint8_t { Downstream, Upstream };

struct TextPosition {
    std::size_t offset = 0;
    Affinity affinity = Affinity::Downstream;

    bool operator==(const TextPosition&) const = default;
};

/// Bytes of a text, `end` excluded.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool empty() const { return start == end; }
    std::size_t size() const { return end - start; }
    bool operator==(const TextRange&) const = default;
};

std::size_t line_index_of(const TextLayout& layout, TextPosition position);

/// As tall as the line, and without width.
Rect caret_rect(const TextLayout& layout, TextPosition position);

/// One rectangle for each unbroken stretch of the range on each line.
std::vector<Rect> range_rects(const TextLayout& layout, TextRange range);

/// The nearest position, for any point.
TextPosition position_at_point(const TextLayout& layout, Point point);
TextPosition position_in_line(const TextLayout& layout, const TextLine& line, double x);

/// One grapheme to the left or right on screen, on into the neighbouring line; the same position at the text's ends.
TextPosition position_to_the_left(const TextLayout& layout, TextPosition position);
TextPosition position_to_the_right(const TextLayout& layout, TextPosition position);

TextPosition line_start_position(const TextLine& line);
TextPosition line_end_position(const TextLine& line);

} // namespace corvane::text_layout
