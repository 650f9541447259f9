#include "corvane_text_layout/layout/line_breaking.hpp"

#include <algorithm>
#include <limits>

namespace corvane::text_layout {
namespace {

/// A box that was sized to its text must hold it, whatever rounding did to the sum.
constexpr float fit_tolerance = 0.01f;

bool hangs(const Cell& cell) { return cell.cluster.is_space || cell.cluster.is_line_break; }

/// How many of `cells` go on the next line; at least one, if there are any.
std::size_t count_fitting(std::span<const Cell> cells, float room) {
    std::size_t last_opportunity = 0;
    std::size_t last_glyph_boundary = 0;
    float width = 0;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const Cell& cell = cells[index];
        if (cell.may_start_line) last_opportunity = index;
        if (!cell.continues_ligature) last_glyph_boundary = index;
        width += cell.cluster.advance;
        if (width <= room || hangs(cell)) continue;
        if (last_opportunity > 0) return last_opportunity;
        if (last_glyph_boundary > 0) return last_glyph_boundary;
    }
    return cells.size();
}

BrokenLine measure(std::span<Cell> cells, float last_letter_overhang) {
    BrokenLine line{.cells = cells, .content_count = cells.size()};
    while (line.content_count > 0 && hangs(cells[line.content_count - 1])) --line.content_count;
    for (const Cell& cell : line.content()) line.content_width += cell.cluster.advance;
    if (line.content_count > 0) line.content_width = std::max(line.content_width + last_letter_overhang, 0.0f);
    return line;
}

} // namespace

std::vector<BrokenLine> break_lines(std::span<Cell> paragraph, float max_width, float letter_spacing) {
    // Tight spacing pulls the next letter in; at the end of a line it would cut into the last one instead.
    const float last_letter_overhang = std::max(-letter_spacing, 0.0f);
    const float room =
        max_width > 0 ? max_width + fit_tolerance - last_letter_overhang : std::numeric_limits<float>::infinity();

    std::vector<BrokenLine> lines;
    do {
        const std::size_t count = count_fitting(paragraph, room);
        lines.push_back(measure(paragraph.first(count), last_letter_overhang));
        paragraph = paragraph.subspan(count);
    } while (!paragraph.empty());
    return lines;
}

} // namespace corvane::text_layout
