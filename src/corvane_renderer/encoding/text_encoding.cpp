#include "corvane_base/numeric.hpp"
#include "corvane_renderer/encoding/glyph_runs.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"
#include "corvane_renderer/encoding/shape_geometry.hpp"
#include "corvane_renderer/encoding/text_visibility.hpp"
#include "corvane_renderer/text_surface.hpp"
#include "corvane_text_layout/glyph_layout.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_motion/unit_motion.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace corvane::renderer {
namespace {

using namespace document;
using text_layout::GlyphCluster;

constexpr float same_size_tolerance = 0.001f;
constexpr Rect unbounded{-isolation_extent, -isolation_extent, isolation_extent, isolation_extent};

void draw_run(vector::SceneBuilder& scene, const TextStyle& style, const Affine& transform, const GlyphRun& run) {
    const Affine placed = transform * Affine::translate(run.offset);
    const float alpha = std::clamp(style.opacity, 0.0f, 1.0f);
    // The stroke lies under the fill, so only its outer half shows.
    if (style.stroke && style.stroke->width > 0) {
        scene.stroke(run.outline, placed, stroke_style(*style.stroke, 1), to_vector(style.stroke->color).faded(alpha));
    }
    scene.fill(run.outline, placed, to_vector(style.fill).faded(alpha));
}

/// Clusters of one font, drawn as one outline, or gathered into runs to be drawn later.
class GlyphBatcher {
public:
    GlyphBatcher(vector::SceneBuilder& scene, const TextStyle& style, const Affine& transform)
        : scene_(&scene), style_(&style), transform_(transform) {}
    explicit GlyphBatcher(std::vector<GlyphRun>& runs) : runs_(&runs) {}
    GlyphBatcher(const GlyphBatcher&) = delete;
    GlyphBatcher& operator=(const GlyphBatcher&) = delete;
    ~GlyphBatcher() { flush(); }

    void add(const GlyphCluster& cluster, Vec2 offset = {}) {
        if (cluster.glyphs.empty()) return;
        const bool joins = font_ && font_ == cluster.font.get() &&
                           std::abs(font_size_ - cluster.font_size) <= same_size_tolerance &&
                           std::abs(offset_.x - offset.x) <= same_size_tolerance &&
                           std::abs(offset_.y - offset.y) <= same_size_tolerance;
        if (!joins) {
            flush();
            font_ = cluster.font.get();
            font_size_ = cluster.font_size;
            offset_ = offset;
        }
        for (const auto& glyph : cluster.glyphs) {
            outline_.append(*cluster.font->glyph_outline(glyph.id), text_layout::glyph_transform(cluster, glyph));
        }
    }

    void flush() {
        if (outline_.empty()) return;
        GlyphRun run{vector::Shape(std::exchange(outline_, {})), offset_};
        if (runs_) return runs_->push_back(std::move(run));
        draw_run(*scene_, *style_, transform_, run);
    }

private:
    vector::SceneBuilder* scene_ = nullptr;
    const TextStyle* style_ = nullptr;
    Affine transform_;
    std::vector<GlyphRun>* runs_ = nullptr;
    const text_layout::Font* font_ = nullptr;
    float font_size_ = 0;
    Vec2 offset_;
    BezierPath outline_;
};

/// The clusters a frame can show: those the reveal shows that reach into the window, in the text box's units. A
/// long text set far beyond the raster costs only the glyphs that can show.
class ShownClusters {
public:
    ShownClusters(VisibleBytes bytes, std::optional<Rect> window) : bytes_(bytes), window_(window) {}

    bool holds(const GlyphCluster& cluster) const {
        if (!bytes_.holds(cluster)) return false;
        if (!window_ || cluster.glyphs.empty()) return true;
        const auto ink = ink_.of(cluster);
        return ink && ink->overlaps(*window_);
    }
    const VisibleBytes& bytes() const { return bytes_; }
    const std::optional<Rect>& window() const { return window_; }

private:
    VisibleBytes bytes_;
    std::optional<Rect> window_;
    mutable text_layout::GlyphInk ink_;
};

std::vector<GlyphRun> glyph_runs(std::span<const GlyphCluster> clusters, const ShownClusters& visible) {
    std::vector<GlyphRun> runs;
    {
        GlyphBatcher batcher(runs);
        for (const GlyphCluster& cluster : clusters) {
            if (visible.holds(cluster)) batcher.add(cluster);
        }
    }
    return runs;
}

std::size_t mixed(std::size_t hash, std::size_t value) {
    return hash ^ (value + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2));
}

std::size_t mixed(std::size_t hash, float value) {
    return mixed(hash, std::size_t{std::bit_cast<std::uint32_t>(value)});
}

/// As `glyph_runs`, but each run joined from the pieces of its lines, which `cache` keeps of the texts drawn before,
/// so that a text set again, as it is typed into, joins afresh only the lines that changed.
std::vector<GlyphRun> pieced_glyph_runs(std::span<const GlyphCluster> clusters, const ShownClusters& visible,
                                        GlyphRunCache& cache, GlyphRunCache::Pieces& used) {
    std::vector<GlyphRun> runs;
    std::vector<vector::Shape> parts;
    bool finite = true;
    std::vector<const GlyphCluster*> line;
    std::size_t hash = 0;
    const auto end_line = [&] {
        if (line.empty()) return;
        const GlyphRunCache::Piece& piece = cache.piece(line, hash, used);
        finite = finite && piece.finite;
        parts.push_back(piece.outline);
        line.clear();
    };
    const auto end_run = [&] {
        end_line();
        if (parts.empty()) return;
        vector::Shape outline = finite ? parts.size() == 1 ? std::move(parts.front()) : vector::Shape::joined(parts)
                                       : vector::Shape(BezierPath());
        runs.push_back({std::move(outline), {}});
        parts.clear();
        finite = true;
    };
    const text_layout::Font* font = nullptr;
    float font_size = 0;
    for (const GlyphCluster& cluster : clusters) {
        if (!visible.holds(cluster) || cluster.glyphs.empty()) continue;
        // Clusters join into runs just as `GlyphBatcher` joins them.
        if (!(font && font == cluster.font.get() && std::abs(font_size - cluster.font_size) <= same_size_tolerance)) {
            end_run();
            font = cluster.font.get();
            font_size = cluster.font_size;
        } else if (line.front()->baseline != cluster.baseline) {
            end_line();
        }
        if (line.empty()) hash = mixed(std::size_t{0}, reinterpret_cast<std::uintptr_t>(font));
        line.push_back(&cluster);
        hash = mixed(hash, cluster.font_size);
        for (const auto& glyph : cluster.glyphs)
            hash = mixed(mixed(mixed(hash, std::size_t{glyph.id}), glyph.x), glyph.y);
    }
    end_run();
    return runs;
}

/// What text is laid out with, and the renderer that blurs its units; without one, blurs are drawn sharp.
struct TextEncoder {
    text_layout::TextLayoutContext& text;
    FrameRenderer* blurs = nullptr;
    /// Keeps the runs of long texts; none: every text joins its glyphs afresh.
    GlyphRunCache* runs = nullptr;
    /// The pixels whose content can show, in the scene's units; none: all of it.
    std::optional<Rect> shown;
};

/// `shown` in the units of the text box drawn by `transform`; none when all of the text may show.
std::optional<Rect> window_of(const TextEncoder& encoder, const Affine& transform) {
    if (!encoder.shown) return std::nullopt;
    const auto inverse = transform.inverse();
    if (!inverse) return std::nullopt;
    const Rect& shown = *encoder.shown;
    Rect window;
    bool first = true;
    for (const Point corner :
         {Point{shown.x0, shown.y0}, Point{shown.x1, shown.y0}, Point{shown.x0, shown.y1}, Point{shown.x1, shown.y1}}) {
        const Point mapped = *inverse * corner;
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y)) return std::nullopt;
        window = first ? Rect{mapped.x, mapped.y, mapped.x, mapped.y} : window.including(mapped);
        first = false;
    }
    return window;
}

/// How far the style's stroke reaches beyond the glyphs' outlines, in the text box's units: half its width, and at a
/// miter join as far as the miter limit lets a corner's point run.
double stroke_reach(const TextStyle& style) {
    if (!style.stroke || !(style.stroke->width > 0)) return 0;
    const double factor =
        style.stroke->join == StrokeJoin::Miter ? std::max(double{style.stroke->miter_limit}, 1.0) : 1.0;
    return 0.5 * double{style.stroke->width} * factor;
}

/// `window_of`, grown by what the style's stroke adds around each glyph, so that a letter beyond the window whose
/// stroke reaches into it is drawn.
std::optional<Rect> window_of(const TextEncoder& encoder, const Affine& transform, const TextStyle& style) {
    const auto window = window_of(encoder, transform);
    if (!window) return std::nullopt;
    const double reach = stroke_reach(style);
    if (!std::isfinite(reach)) return std::nullopt;
    return window->inflated(reach);
}

/// Fades and blurs one piece of text, drawn by `draw` into a scene of its own.
template <class Draw>
void draw_faded_and_blurred(vector::SceneBuilder& scene, const TextEncoder& encoder, const Affine& transform,
                            float opacity, float blur, Draw draw) {
    if (opacity <= f32_epsilon) return;
    const bool layered = opacity < 0.9999999f || (blur >= 0.5f && encoder.blurs);
    if (!layered) return draw(scene);
    scene.push_layer(std::min(opacity, 1.0f));
    vector::SceneBuilder piece;
    draw(piece);
    if (encoder.blurs) {
        add_blurred_scene(scene, piece.finish(), *encoder.blurs, blur, {transform.a, transform.b});
    } else {
        scene.append(piece.finish());
    }
    scene.pop();
}

void encode_plain(vector::SceneBuilder& scene, const TextEntity& text, const Affine& transform,
                  const TextEncoder& encoder) {
    const auto layout = text_layout::layout_text_glyphs(text, text.content, encoder.text);
    if (!layout) return;
    const VisibleBytes visible = visible_bytes(text.reveal_fraction, text.content);
    const bool clipped = !text.reveal;
    if (clipped) {
        if (!(std::isfinite(layout->width) && layout->width > 0 && std::isfinite(layout->height) && layout->height > 0))
            return;
        scene.push_clip(vector::Shape(Rect{0, 0, layout->width, layout->height}), transform);
    }
    const auto draw = [&](std::span<const GlyphRun> runs) {
        for (const GlyphRun& run : runs) draw_run(scene, text.style, transform, run);
    };
    const ShownClusters shown(visible, window_of(encoder, transform, text.style));
    if (encoder.runs && GlyphRunCache::keeps(layout->clusters.size())) {
        const GlyphRunCache::Key key{layout->clusters, visible.start, visible.end, shown.window()};
        if (const std::vector<GlyphRun>* kept = encoder.runs->find(key)) {
            draw(*kept);
        } else {
            GlyphRunCache::Pieces pieces;
            std::vector<GlyphRun> runs = pieced_glyph_runs(layout->clusters, shown, *encoder.runs, pieces);
            draw(runs);
            encoder.runs->insert(key, layout->layout, std::move(runs), std::move(pieces));
        }
    } else {
        draw(glyph_runs(layout->clusters, shown));
    }
    if (clipped) scene.pop();
}

void encode_unit_reveal(vector::SceneBuilder& scene, const TextEntity& text, const Affine& transform,
                        const TextEncoder& encoder) {
    const auto layout = text_layout::layout_text_glyphs(text, text.content, encoder.text);
    if (!layout) return;
    const auto units = text_layout::grapheme_ranges(text.content);
    if (units.empty()) return;
    GlyphBatcher batcher(scene, text.style, transform);
    for (const auto& revealed : text_motion::revealed_clusters(layout->clusters, units, *text.reveal)) {
        const auto& motion = revealed.motion;
        const Vec2 offset{motion.offset.x, motion.offset.y};
        if (motion.opacity < 0.9999999f || motion.blur >= 0.5f) {
            batcher.flush();
            draw_faded_and_blurred(scene, encoder, transform, motion.opacity, motion.blur,
                                   [&](vector::SceneBuilder& piece) {
                                       GlyphBatcher(piece, text.style, transform).add(*revealed.cluster, offset);
                                   });
        } else {
            batcher.add(*revealed.cluster, offset);
        }
    }
}

} // namespace

VisibleBytes visible_bytes(float reveal, std::string_view content) {
    if (!std::isfinite(reveal) || std::abs(reveal) >= 1) return {0, content.size()};
    const auto graphemes = text_layout::grapheme_ranges(content);
    const std::size_t count = graphemes.size();
    if (reveal == 0 || count == 0) return {};
    const auto shown = static_cast<std::size_t>(std::floor(std::abs(reveal) * static_cast<float>(count)));
    if (shown == 0) return {};
    const std::size_t kept = std::min(count, shown);
    if (reveal > 0) return {0, graphemes[kept - 1].end};
    return {graphemes[count - kept].start, content.size()};
}

void encode_text_entity(vector::SceneBuilder& scene, const TextEntity& text, const Affine& transform,
                        FrameRenderer& renderer, const std::optional<Rect>& shown) {
    if (text.transition) return encode_text_transition(scene, text, transform, renderer);
    const TextEncoder encoder{renderer.text, &renderer, &renderer.glyph_runs, shown};
    if (text.reveal && text.reveal->parameters.appearance != TextRevealStyle::Normal) {
        return encode_unit_reveal(scene, text, transform, encoder);
    }
    encode_plain(scene, text, transform, encoder);
}

void encode_text_surface(vector::SceneBuilder& scene, const TextEntity& text, text_layout::TextLayoutContext& context) {
    const TextEncoder encoder{context};
    if (text.reveal && text.reveal->parameters.appearance != TextRevealStyle::Normal) {
        return encode_unit_reveal(scene, text, {}, encoder);
    }
    encode_plain(scene, text, {}, encoder);
}

} // namespace corvane::renderer
