#include "corvane_text_layout/glyph_layout.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::text_layout {
namespace {

constexpr float smallest_box_side = 1;

/// A line that straddles the bottom edge stays whole.
std::span<const GlyphCluster> clusters_above(const TextLayout& layout, float bottom) {
    const auto first_hidden =
        std::ranges::find_if(layout.lines, [&](const TextLine& line) { return line.top >= bottom; });
    const std::span clusters(layout.clusters);
    return first_hidden == layout.lines.end() ? clusters : clusters.first(first_hidden->first_cluster);
}

} // namespace

std::optional<TextGlyphLayout> layout_text_glyphs(const document::TextEntity& text, std::string_view content,
                                                  TextLayoutContext& context) {
    const float font_size = text.style.font_size;
    if (!document::is_valid_size(text.display_size) || !std::isfinite(font_size) || font_size <= 0) return std::nullopt;

    auto layout = layout_text(context, content, layout_request(text));
    const float width =
        width_follows_text(text.sizing) ? std::max(layout->width, smallest_box_side) : text.display_size.width;
    const float height =
        height_follows_text(text.sizing) ? std::max(layout->height, smallest_box_side) : text.display_size.height;
    return TextGlyphLayout{clusters_above(*layout, height), width, height, std::move(layout)};
}

Affine glyph_transform(const GlyphCluster& cluster, const PositionedGlyph& glyph) {
    return Affine::translate({glyph.x, glyph.y}) * Affine::scale(cluster.font_size);
}

BezierPath outline_of(std::span<const GlyphCluster> clusters) {
    BezierPath outline;
    for (const GlyphCluster& cluster : clusters) {
        for (const PositionedGlyph& glyph : cluster.glyphs) {
            outline.append(*cluster.font->glyph_outline(glyph.id), glyph_transform(cluster, glyph));
        }
    }
    return outline;
}

std::optional<Rect> GlyphInk::of(const GlyphCluster& cluster) {
    if (!cluster.font) return std::nullopt;
    std::optional<Rect> ink;
    for (const PositionedGlyph& glyph : cluster.glyphs) {
        auto [found, fresh] = glyphs_.try_emplace({cluster.font.get(), glyph.id});
        if (fresh) {
            const auto outline = cluster.font->glyph_outline(glyph.id);
            if (outline) found->second = outline->bounds();
        }
        if (!found->second) continue;
        // A glyph is only scaled and moved, so its bounds move with it.
        const Affine place = glyph_transform(cluster, glyph);
        const Rect& own = *found->second;
        const Point low = place * Point{own.x0, own.y0};
        const Point high = place * Point{own.x1, own.y1};
        const Rect placed{std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                          std::max(low.y, high.y)};
        ink = ink ? ink->united(placed) : placed;
    }
    return ink;
}

std::optional<Rect> GlyphInk::of(std::span<const GlyphCluster> clusters) {
    std::optional<Rect> ink;
    for (const GlyphCluster& cluster : clusters)
        if (const auto own = of(cluster)) ink = ink ? ink->united(*own) : *own;
    return ink;
}

} // namespace corvane::text_layout
