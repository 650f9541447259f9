#include "corvane_renderer/encoding/glyph_runs.hpp"

#include "corvane_text_layout/glyph_layout.hpp"

#include <algorithm>

namespace corvane::renderer {
namespace {

/// Fewer clusters join in well under a millisecond.
constexpr std::size_t fewest_kept_clusters = 2048;
/// Path elements kept in all, beyond the latest entry, which is always kept: the outlines of a few long texts, and
/// of one text of about 250,000 characters.
constexpr std::size_t most_kept_elements = 8'000'000;

} // namespace

bool GlyphRunCache::keeps(std::size_t clusters) { return clusters >= fewest_kept_clusters; }

const std::vector<GlyphRun>* GlyphRunCache::find(const Key& key) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found == entries_.end()) return nullptr;
    std::rotate(found, found + 1, entries_.end());
    return &entries_.back().runs;
}

const GlyphRunCache::Piece& GlyphRunCache::piece(std::span<const text_layout::GlyphCluster* const> clusters,
                                                 std::size_t hash, Pieces& used) {
    const auto same = [&](const Piece& piece) {
        if (piece.font.get() != clusters.front()->font.get()) return false;
        std::size_t glyph = 0;
        for (std::size_t index = 0; index < clusters.size(); ++index) {
            for (const text_layout::PositionedGlyph& each : clusters[index]->glyphs) {
                if (glyph == piece.glyphs.size()) return false;
                const text_layout::PositionedGlyph& kept = piece.glyphs[glyph];
                if (kept.id != each.id || kept.x != each.x || kept.y != each.y ||
                    piece.sizes[glyph] != clusters[index]->font_size)
                    return false;
                ++glyph;
            }
        }
        return glyph == piece.glyphs.size();
    };
    const auto [first, last] = used.equal_range(hash);
    for (auto found = first; found != last; ++found) {
        if (same(found->second)) return found->second;
    }
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        const auto [first, last] = entry->pieces.equal_range(hash);
        for (auto found = first; found != last; ++found) {
            if (same(found->second)) return used.emplace(hash, found->second)->second;
        }
    }
    Piece made{clusters.front()->font, {}, {}, vector::Shape(BezierPath())};
    BezierPath outline;
    for (const text_layout::GlyphCluster* cluster : clusters) {
        for (const text_layout::PositionedGlyph& glyph : cluster->glyphs) {
            outline.append(*cluster->font->glyph_outline(glyph.id), text_layout::glyph_transform(*cluster, glyph));
            made.glyphs.push_back(glyph);
            made.sizes.push_back(cluster->font_size);
        }
    }
    made.finite = outline.is_finite();
    made.outline = vector::Shape(std::move(outline));
    return used.emplace(hash, std::move(made))->second;
}

void GlyphRunCache::insert(const Key& key, std::shared_ptr<const text_layout::TextLayout> layout,
                           std::vector<GlyphRun> runs, Pieces pieces) {
    std::size_t elements = 0;
    for (const auto& [hash, piece] : pieces) {
        for (const vector::ShapePiece& part : piece.outline.pieces()) elements += part.elements.size();
    }
    entries_.push_back({key, std::move(layout), std::move(runs), std::move(pieces), elements});
    std::size_t kept = 0;
    auto oldest_kept = entries_.end() - 1;
    while (oldest_kept != entries_.begin() && kept + (oldest_kept - 1)->elements <= most_kept_elements) {
        --oldest_kept;
        kept += oldest_kept->elements;
    }
    entries_.erase(entries_.begin(), oldest_kept);
}

} // namespace corvane::renderer
