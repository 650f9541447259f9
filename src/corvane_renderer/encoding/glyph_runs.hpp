#pragma once

#include "corvane_text_layout/text_layout.hpp"
#include "corvane_vector/shape.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace corvane::renderer {

/// Consecutive clusters in one font and size, joined into one outline in the text box, and where it is drawn.
struct GlyphRun {
    vector::Shape outline;
    Vec2 offset;
};

/// The glyph runs of the few long texts encoded last, so that such a text is encoded again, as it moves, fades or
/// plays, without joining its glyphs anew. A short text joins its glyphs quickly and is not kept.
class GlyphRunCache {
public:
    /// Of what is shown of a layout: its clusters and the bytes shown of them.
    struct Key {
        std::span<const text_layout::GlyphCluster> clusters;
        std::size_t start = 0;
        std::size_t end = 0;
        /// The part of the text box whose glyphs were drawn; none: all of it.
        std::optional<Rect> window;
        bool operator==(const Key& other) const {
            return clusters.data() == other.clusters.data() && clusters.size() == other.clusters.size() &&
                   start == other.start && end == other.end && window == other.window;
        }
    };

    /// The glyphs of one line in one font and size, joined, by what they are and where they are set.
    struct Piece {
        text_layout::FontHandle font;
        std::vector<float> sizes;
        std::vector<text_layout::PositionedGlyph> glyphs;
        vector::Shape outline;
        /// A path with a point no float holds makes the whole run it is in empty, as when it is joined afresh.
        bool finite = true;
    };
    using Pieces = std::unordered_multimap<std::size_t, Piece>;

    /// Whether the runs of so many clusters are worth keeping.
    static bool keeps(std::size_t clusters);
    const std::vector<GlyphRun>* find(const Key& key);
    /// The outline of the glyphs of `clusters` joined, from the pieces of the texts kept when one has them, and
    /// noted in `used`. Such a piece is the same path, element for element, as that joined afresh.
    const Piece& piece(std::span<const text_layout::GlyphCluster* const> clusters, std::size_t hash, Pieces& used);
    /// `layout` holds the clusters the key points into; `pieces` are those its runs are joined from.
    void insert(const Key& key, std::shared_ptr<const text_layout::TextLayout> layout, std::vector<GlyphRun> runs,
                Pieces pieces);

private:
    struct Entry {
        Key key;
        std::shared_ptr<const text_layout::TextLayout> layout;
        std::vector<GlyphRun> runs;
        Pieces pieces;
        std::size_t elements = 0;
    };
    /// The latest last.
    std::vector<Entry> entries_;
};

} // namespace corvane::renderer
