#include "corvane_base/numeric.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"
#include "corvane_renderer/encoding/shape_geometry.hpp"
#include "corvane_renderer/encoding/text_visibility.hpp"
#include "corvane_text_layout/glyph_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace corvane::renderer {
namespace {

using namespace document;
using text_layout::GlyphCluster;
using text_layout::TextGlyphLayout;

constexpr float glyph_tolerance = 0.001f;
constexpr float max_slide_height = 64;
constexpr float blur_slide_share = 0.12f;
constexpr float max_blur_slide = 32;

struct Motion {
    float blur_radius = 12;
    float motion_scale = 1;
    float delay = 0;
};

Motion motion_of(const TextTransitionParameters& parameters) {
    const bool usable =
        std::isfinite(parameters.blur_radius) && parameters.blur_radius >= 0 && parameters.blur_radius <= 64 &&
        std::isfinite(parameters.motion_scale) && parameters.motion_scale >= 0 && parameters.motion_scale <= 4 &&
        std::isfinite(parameters.delay) && parameters.delay >= 0 && parameters.delay <= 0.95f &&
        std::isfinite(parameters.settle_start) && parameters.settle_start >= 0 && parameters.settle_start < 1;
    if (!usable) return {};
    return {parameters.blur_radius, parameters.motion_scale, parameters.delay};
}

bool same_glyphs(const GlyphCluster& a, const GlyphCluster& b) {
    if (a.font != b.font || std::abs(a.font_size - b.font_size) > glyph_tolerance) return false;
    if (a.glyphs.size() != b.glyphs.size()) return false;
    for (std::size_t index = 0; index < a.glyphs.size(); ++index) {
        if (a.glyphs[index].id != b.glyphs[index].id) return false;
        const float adx = a.glyphs[index].x - a.x, bdx = b.glyphs[index].x - b.x;
        const float ady = a.glyphs[index].y - a.baseline, bdy = b.glyphs[index].y - b.baseline;
        if (std::abs(adx - bdx) > glyph_tolerance || std::abs(ady - bdy) > glyph_tolerance) return false;
    }
    return true;
}

/// The old cluster that a new one came from, if the text around it survived.
const GlyphCluster* partner_of(const GlyphCluster& cluster, const TextTransitionDiff& diff,
                               const std::unordered_map<std::size_t, const GlyphCluster*>& old_by_start) {
    // The kept spans are ordered by where they start in the new text.
    const auto after = std::ranges::upper_bound(diff.kept, cluster.text_start, {}, &KeptRange::new_start);
    if (after == diff.kept.begin()) return nullptr;
    const KeptRange& kept = *std::prev(after);
    if (cluster.text_end > kept.new_end) return nullptr;
    const auto found = old_by_start.find(kept.old_start + (cluster.text_start - kept.new_start));
    if (found != old_by_start.end() && same_glyphs(*found->second, cluster)) return found->second;
    return nullptr;
}

Vec2 origin_of(const GlyphCluster& cluster) { return {cluster.x, cluster.baseline}; }

void draw_clusters(vector::SceneBuilder& scene, const TextStyle& style, const Affine& transform,
                   const std::vector<std::pair<const GlyphCluster*, Vec2>>& clusters) {
    // Neighbours with one font and one offset become one outline.
    std::size_t first = 0;
    while (first < clusters.size()) {
        const auto& [lead, offset] = clusters[first];
        std::size_t last = first + 1;
        BezierPath outline;
        const auto append = [&](const GlyphCluster& cluster) {
            for (const auto& glyph : cluster.glyphs) {
                outline.append(*cluster.font->glyph_outline(glyph.id), text_layout::glyph_transform(cluster, glyph));
            }
        };
        append(*lead);
        while (last < clusters.size() && clusters[last].first->font == lead->font &&
               std::abs(clusters[last].first->font_size - lead->font_size) <= glyph_tolerance &&
               (clusters[last].second - offset).length() <= glyph_tolerance) {
            append(*clusters[last++].first);
        }
        const vector::Shape shape(std::move(outline));
        const Affine moved = transform * Affine::translate(offset);
        const float alpha = std::clamp(style.opacity, 0.0f, 1.0f);
        if (style.stroke && style.stroke->width > 0) {
            scene.stroke(shape, moved, stroke_style(*style.stroke, 1), to_vector(style.stroke->color).faded(alpha));
        }
        scene.fill(shape, moved, to_vector(style.fill).faded(alpha));
        first = last;
    }
}

std::optional<TextGlyphLayout> layout_of(const TextEntity& text, const std::string& content,
                                         text_layout::TextLayoutContext& context) {
    TextEntity copy = text;
    copy.content = content;
    return text_layout::layout_text_glyphs(copy, content, context);
}

constexpr float same_line = 0.5f;

/// How one line of the new text moves while the changed part makes room: the shift of the nearest kept run on
/// either side of the change.
struct LineShift {
    float baseline = 0;
    std::optional<Vec2> before, after;
    double before_edge = -std::numeric_limits<double>::infinity();
    double after_edge = std::numeric_limits<double>::infinity();

    std::optional<Vec2> chosen(TextDisplacementSide side) const {
        switch (side) {
        case TextDisplacementSide::Natural: return std::nullopt;
        case TextDisplacementSide::Left: return after;
        case TextDisplacementSide::Right: return before;
        case TextDisplacementSide::Both:
            if (before && after) return (*before + *after) * 0.5;
            return before ? before : after;
        }
        return std::nullopt;
    }
};

class LineShifts {
public:
    void add(const GlyphCluster& cluster, const GlyphCluster& partner, const TextByteRange& changed) {
        LineShift& line = line_at(cluster.baseline);
        const Vec2 shift = origin_of(partner) - origin_of(cluster);
        if (cluster.text_end <= changed.start && cluster.x + cluster.advance > line.before_edge) {
            line.before = shift;
            line.before_edge = cluster.x + cluster.advance;
        } else if (cluster.text_start >= changed.end && cluster.x < line.after_edge) {
            line.after = shift;
            line.after_edge = cluster.x;
        }
    }

    /// The shift at progress `h`: it follows the progress until `settle`, then eases back to nothing.
    Vec2 at(float baseline, TextDisplacementSide side, float h, float settle) const {
        const auto line = std::ranges::find_if(
            lines_, [&](const LineShift& shift) { return std::abs(shift.baseline - baseline) <= same_line; });
        if (line == lines_.end()) return {};
        const auto vector = line->chosen(side);
        if (!vector) return {};
        const float l = std::clamp(h, 0.0f, 1.0f);
        float factor = l;
        if (l > settle) {
            const float u = (l - settle) / (1 - settle);
            factor = l * (1 - u * u * (3 - 2 * u));
        }
        return *vector * factor;
    }

    std::span<const LineShift> lines() const { return lines_; }

private:
    LineShift& line_at(float baseline) {
        const auto found = std::ranges::find_if(
            lines_, [&](const LineShift& line) { return std::abs(line.baseline - baseline) <= same_line; });
        if (found != lines_.end()) return *found;
        const auto place = std::ranges::upper_bound(lines_, baseline, {}, &LineShift::baseline);
        return *lines_.insert(place, LineShift{baseline});
    }

    std::vector<LineShift> lines_;
};

float settle_of(const TextTransitionParameters& parameters) {
    if (!std::isfinite(parameters.settle_start)) return 0.5f;
    return std::clamp(parameters.settle_start, 0.0f, 0.999f);
}

} // namespace

void encode_text_transition(vector::SceneBuilder& scene, const TextEntity& text, const Affine& transform,
                            FrameRenderer& renderer) {
    const TextTransitionState& state = *text.transition;
    const Motion motion = motion_of(state.parameters);
    const float progress = std::isfinite(state.progress) ? std::clamp(state.progress, 0.0f, 1.0f) : 0.0f;
    const float h = std::clamp((progress - motion.delay) / std::max(1 - motion.delay, f32_epsilon), 0.0f, 1.0f);

    const float width =
        std::isfinite(text.display_size.width) && text.display_size.width > 0 ? text.display_size.width : 0;
    const float line = text.style.line_height;
    const float slide_height = std::isfinite(line) && line > 0 ? std::min(line, max_slide_height) : 0;
    bool fades = true, blurs = false;
    Vec2 slide;
    switch (state.kind) {
    case TextTransitionKind::Fade: break;
    case TextTransitionKind::Blur: blurs = true; break;
    case TextTransitionKind::MaskSlide:
        fades = false;
        slide = {width * motion.motion_scale, 0};
        break;
    case TextTransitionKind::BlurSlide:
        blurs = true;
        slide = {std::min(blur_slide_share * width, max_blur_slide) * motion.motion_scale, 0};
        break;
    case TextTransitionKind::AppearFromTop: slide = {0, -slide_height * motion.motion_scale}; break;
    case TextTransitionKind::AppearFromBottom: slide = {0, slide_height * motion.motion_scale}; break;
    }

    const auto old_layout = layout_of(text, state.from_text, renderer.text);
    const auto new_layout = layout_of(text, state.to_text, renderer.text);
    if (!old_layout || !new_layout) return;
    const VisibleBytes old_visible = visible_bytes(text.reveal_fraction, state.from_text);
    const VisibleBytes new_visible = visible_bytes(text.reveal_fraction, state.to_text);

    std::unordered_map<std::size_t, const GlyphCluster*> old_by_start;
    for (const GlyphCluster& cluster : old_layout->clusters) old_by_start.try_emplace(cluster.text_start, &cluster);
    std::unordered_set<const GlyphCluster*> partnered;
    std::vector<std::pair<const GlyphCluster*, Vec2>> matched, outgoing, incoming;
    LineShifts shifts;
    for (const GlyphCluster& cluster : new_layout->clusters) {
        if (cluster.glyphs.empty()) continue;
        if (const GlyphCluster* partner = partner_of(cluster, state.diff, old_by_start)) {
            partnered.insert(partner);
            matched.push_back({&cluster, (origin_of(*partner) - origin_of(cluster)) * (1 - h)});
            shifts.add(cluster, *partner, state.diff.new_middle);
        } else if (new_visible.holds(cluster)) {
            incoming.push_back({&cluster, {}});
        }
    }
    for (const GlyphCluster& cluster : old_layout->clusters) {
        if (cluster.glyphs.empty() || partnered.contains(&cluster)) continue;
        if (old_visible.holds(cluster)) outgoing.push_back({&cluster, {}});
    }

    const float wider = std::max(old_layout->width, new_layout->width);
    Vec2 outgoing_offset = slide * -h;
    Vec2 incoming_offset = slide * (1 - h);
    if (state.kind == TextTransitionKind::MaskSlide) {
        double right = 0, left = wider;
        for (const auto& [cluster, _] : outgoing) right = std::max<double>(right, cluster->x + cluster->advance);
        for (const auto& [cluster, _] : incoming) left = std::min<double>(left, cluster->x);
        outgoing_offset = {-h * motion.motion_scale * std::max(right, 0.0), 0};
        incoming_offset = {(1 - h) * motion.motion_scale * std::max(wider - left, 0.0), 0};
    }
    const float settle = settle_of(state.parameters);
    const auto line_shift = [&](const GlyphCluster& cluster) {
        return shifts.at(cluster.baseline, state.side, h, settle);
    };
    for (auto& [cluster, offset] : matched) offset += line_shift(*cluster);
    for (auto& [cluster, offset] : outgoing) offset = outgoing_offset + line_shift(*cluster);
    for (auto& [cluster, offset] : incoming) offset = incoming_offset + line_shift(*cluster);
    // The clip reaches as far as the lines move.
    double low = 0, high = 0;
    for (const LineShift& line : shifts.lines()) {
        const Vec2 shift = shifts.at(line.baseline, state.side, h, settle);
        low = std::min(low, shift.x);
        high = std::max(high, shift.x);
    }

    std::optional<Rect> clip;
    if (h <= f32_epsilon) {
        clip = Rect{low, 0, old_layout->width + high, old_layout->height};
    } else if (h >= 0.9999999f) {
        clip = Rect{low, 0, new_layout->width + high, new_layout->height};
    } else if (state.kind == TextTransitionKind::MaskSlide) {
        clip = Rect{low, 0, wider + high, std::max(old_layout->height, new_layout->height)};
    }
    if (clip) scene.push_clip(vector::Shape(*clip), transform);
    draw_clusters(scene, text.style, transform, matched);
    const auto draw_side = [&](const auto& clusters, float alpha, float blur) {
        if (clusters.empty() || alpha <= f32_epsilon) return;
        scene.push_layer(alpha);
        vector::SceneBuilder piece;
        draw_clusters(piece, text.style, transform, clusters);
        add_blurred_scene(scene, piece.finish(), renderer, blur, {transform.a, transform.b});
        scene.pop();
    };
    draw_side(outgoing, fades ? 1 - h : 1, blurs ? motion.blur_radius * h : 0);
    draw_side(incoming, fades ? h : 1, blurs ? motion.blur_radius * (1 - h) : 0);
    if (clip) scene.pop();
}

} // namespace corvane::renderer
