#include "corvane_text_layout/layout/line_setting.hpp"

#include <algorithm>

#include "corvane_text_layout/layout/line_breaking.hpp"

namespace corvane::text_layout {
namespace {

using document::TextAlignment;

struct PendingLine {
    BrokenLine broken;
    const Paragraph* paragraph = nullptr;
    bool is_wrapped = false;
};

std::vector<PendingLine> break_paragraphs(std::span<Paragraph> paragraphs, const TextLayoutRequest& request) {
    std::vector<PendingLine> lines;
    for (Paragraph& paragraph : paragraphs) {
        for (const BrokenLine& broken : break_lines(paragraph.cells, request.max_width, request.letter_spacing)) {
            lines.push_back({broken, &paragraph, true});
        }
        lines.back().is_wrapped = false;
    }
    return lines;
}

void justify(BrokenLine& line, float width) {
    const auto is_space = [](const Cell& cell) { return cell.cluster.is_space; };
    const auto space_count = std::ranges::count_if(line.content(), is_space);
    if (space_count == 0 || line.content_width >= width) return;
    const float growth = (width - line.content_width) / static_cast<float>(space_count);
    for (Cell& cell : line.content()) {
        if (is_space(cell)) cell.cluster.advance += growth;
    }
    line.content_width = width;
}

float alignment_offset(TextAlignment alignment, bool right_to_left, float free_space) {
    if (alignment == TextAlignment::Center) return free_space / 2;
    const bool is_flush_right = (alignment == TextAlignment::End) != right_to_left;
    return is_flush_right ? free_space : 0;
}

TextLine describe_line(const PendingLine& pending, const TextLayoutRequest& request, float width) {
    const std::span<const Cell> cells = pending.broken.cells;
    TextLine line{
        .text_start = pending.paragraph->text_start,
        .text_end = pending.paragraph->text_start,
        .cluster_count = cells.size(),
        .advance = pending.broken.content_width,
        .right_to_left = is_right_to_left(pending.paragraph->bidi_level),
        .is_wrapped = pending.is_wrapped,
    };
    if (!cells.empty()) {
        const GlyphCluster& last = cells.back().cluster;
        line.text_start = cells.front().cluster.text_start;
        line.text_end = last.is_line_break ? last.text_start : last.text_end;
    }
    line.offset = alignment_offset(request.alignment, line.right_to_left, width - line.advance);
    return line;
}

/// The leading is shared evenly above and below the letters.
void stack_line(TextLine& line, std::size_t index, const TextLayoutRequest& request, const Font& primary) {
    line.top = static_cast<float>(index) * request.line_height;
    line.bottom = static_cast<float>(index + 1) * request.line_height;
    line.ascent = primary.ascent() * request.size;
    line.descent = primary.descent() * request.size;
    line.baseline = line.top + (request.line_height - line.ascent - line.descent) / 2 + line.ascent;
}

void place_clusters(const PendingLine& pending, const TextLine& line, std::vector<GlyphCluster>& clusters) {
    // Trailing spaces take the paragraph's direction, and so hang off the end of the line rather than open a gap in it.
    float pen = line.offset;
    for (Cell& cell : pending.broken.hanging()) {
        cell.bidi_level = pending.paragraph->bidi_level;
        if (line.right_to_left) pen -= cell.cluster.advance;
    }
    for (const std::int32_t index : visual_order(pending.broken.cells)) {
        Cell& cell = pending.broken.cells[static_cast<std::size_t>(index)];
        GlyphCluster& cluster = clusters.emplace_back(std::move(cell.cluster));
        cluster.x = pen;
        cluster.baseline = line.baseline;
        cluster.right_to_left = is_right_to_left(cell.bidi_level);
        for (PositionedGlyph& glyph : cluster.glyphs) {
            glyph.x += pen;
            glyph.y += line.baseline;
        }
        pen += cluster.advance;
    }
}

} // namespace

TextLayout set_lines(std::vector<Paragraph> paragraphs, const TextLayoutRequest& request, const Font& primary) {
    std::vector<PendingLine> pending_lines = break_paragraphs(paragraphs, request);

    TextLayout layout;
    for (PendingLine& pending : pending_lines) {
        if (request.alignment == TextAlignment::Justified && pending.is_wrapped) {
            justify(pending.broken, request.max_width);
        }
        layout.width = std::max(layout.width, pending.broken.content_width);
    }

    // A long text's clusters are many: growing their list would hold it twice over as it moves.
    std::size_t cells = 0;
    for (const PendingLine& pending : pending_lines) cells += pending.broken.cells.size();
    layout.clusters.reserve(cells);
    const float alignment_width = request.max_width > 0 ? request.max_width : layout.width;
    for (const PendingLine& pending : pending_lines) {
        TextLine line = describe_line(pending, request, alignment_width);
        line.first_cluster = layout.clusters.size();
        stack_line(line, layout.lines.size(), request, primary);
        place_clusters(pending, line, layout.clusters);
        layout.lines.push_back(line);
    }
    layout.height = layout.lines.back().bottom;
    return layout;
}

} // namespace corvane::text_layout
