#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

namespace corvane::text_layout {

/// What is drawn of a text entity: the clusters of the lines that reach into its box.
struct TextGlyphLayout {
    std::span<const GlyphCluster> clusters;
    /// The box after sizing.
    float width = 0;
    float height = 0;
    /// Keeps `clusters` alive.
    std::shared_ptr<const TextLayout> layout;
};

/// Lays `content` out in the style and box of `text`; none when the box or the font size is not finite and positive.
std::optional<TextGlyphLayout> layout_text_glyphs(const document::TextEntity& text, std::string_view content,
                                                  TextLayoutContext& context);

/// Takes `Font::glyph_outline` of one of the cluster's glyphs into the text box.
Affine glyph_transform(const GlyphCluster& cluster, const PositionedGlyph& glyph);

/// The outlines of all the clusters' glyphs in the text box, for the non-zero fill rule.
BezierPath outline_of(std::span<const GlyphCluster> clusters);

/// The tight bounds of what glyphs cover in the text box, without joining their outlines: each glyph is measured
/// once however often it is set. For one pass over a layout, whose fonts it expects to outlive it.
class GlyphInk {
public:
    /// None when the cluster draws nothing.
    std::optional<Rect> of(const GlyphCluster& cluster);
    std::optional<Rect> of(std::span<const GlyphCluster> clusters);

private:
    struct Key {
        const Font* font = nullptr;
        std::uint32_t glyph = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.font) ^ (std::size_t{key.glyph} * 0x9e3779b97f4a7c15);
        }
    };
    /// In the glyph's own units, before its size and place.
    std::unordered_map<Key, std::optional<Rect>, KeyHash> glyphs_;
};

} // namespace corvane::text_layout
