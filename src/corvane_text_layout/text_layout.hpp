#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "corvane_text_layout/fonts/font.hpp"

namespace corvane::text_layout {

// Lengths are pixels from the layout's top-left corner, y down. Offsets count bytes of the text.

/// A glyph and the place of its origin.
struct PositionedGlyph {
    std::uint32_t id = 0;
    float x = 0;
    float y = 0;
};

/// One grapheme as it is set. A ligature's glyphs belong to its first grapheme; its advance is shared among all.
struct GlyphCluster {
    std::vector<PositionedGlyph> glyphs; ///< May be empty.
    FontHandle font;
    float font_size = 0;
    std::size_t text_start = 0;
    std::size_t text_end = 0;
    float x = 0; ///< The left edge, in either direction of writing.
    float baseline = 0;
    float advance = 0;
    bool right_to_left = false;
    bool is_space = false;
    bool is_line_break = false;
};

struct TextLine {
    std::size_t text_start = 0;
    std::size_t text_end = 0; ///< After its trailing spaces, but before its line break if it has one.
    std::size_t first_cluster = 0;
    std::size_t cluster_count = 0;
    float top = 0;
    float bottom = 0;
    float baseline = 0;
    float ascent = 0;
    float descent = 0;
    float offset = 0;  ///< Where alignment puts the left edge.
    float advance = 0; ///< Without trailing spaces, which hang outside the line.
    bool right_to_left = false;
    bool is_wrapped = false; ///< Its paragraph goes on in the next line.
};

struct TextLayout {
    float width = 0; ///< Of the widest line.
    float height = 0;
    std::vector<TextLine> lines;        ///< At least one, even for the empty text.
    std::vector<GlyphCluster> clusters; ///< Line by line, from left to right.

    std::span<const GlyphCluster> clusters_of(const TextLine& line) const {
        return std::span(clusters).subspan(line.first_cluster, line.cluster_count);
    }
};

} // namespace corvane::text_layout
