#include "corvane_three_d/glyph_contours.hpp"

#include "corvane_text_layout/glyph_layout.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace corvane::three_d {
namespace {

constexpr float same_point = 0.001f;
constexpr float contour_break = 0.01f;
constexpr double quadratic_tolerance = 1e-3;

glm::vec2 to_glm(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

int steps(float measure, int least, int most) {
    const float n = std::ceil(std::sqrt(std::max(measure, 0.0f)));
    if (!std::isfinite(n)) return most;
    return std::clamp(static_cast<int>(n), least, most);
}

class ContourCollector {
public:
    explicit ContourCollector(std::vector<Contour>& contours) : contours_(contours) {}
    ~ContourCollector() { finish(); }

    void begin_segment(glm::vec2 from) {
        if (!current_.empty() && glm::all(glm::lessThanEqual(glm::abs(from - pen_), glm::vec2{contour_break}))) return;
        finish();
        current_.push_back(from);
        pen_ = from;
    }
    void add(glm::vec2 point) {
        current_.push_back(point);
        pen_ = point;
    }
    void finish() {
        Contour contour;
        for (const glm::vec2& p : current_) {
            if (contour.empty() || !near(contour.back(), p)) contour.push_back(p);
        }
        current_.clear();
        while (contour.size() > 1 && near(contour.back(), contour.front())) contour.pop_back();
        if (contour.size() > 2) contours_.push_back(std::move(contour));
    }

private:
    static bool near(glm::vec2 a, glm::vec2 b) {
        return std::abs(a.x - b.x) <= same_point && std::abs(a.y - b.y) <= same_point;
    }

    std::vector<Contour>& contours_;
    Contour current_;
    glm::vec2 pen_{0.0f};
};

/// Flattens one curve as the font gave it: quadratic outlines reach us as exactly raised cubics.
void flatten_curve(ContourCollector& collector, glm::vec2 p0, glm::vec2 c1, glm::vec2 c2, glm::vec2 p3) {
    const glm::vec2 q1 = p0 + 1.5f * (c1 - p0);
    const glm::vec2 q2 = p3 + 1.5f * (c2 - p3);
    if (glm::distance(q1, q2) <= quadratic_tolerance) {
        const glm::vec2 q = (q1 + q2) * 0.5f;
        const int n = steps(glm::length(p0 - 2.0f * q + p3), 3, 16);
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / n, u = 1 - t;
            collector.add(u * u * p0 + 2 * u * t * q + t * t * p3);
        }
        return;
    }
    const int n = steps((glm::distance(c1, p0) + glm::distance(c2, c1) + glm::distance(p3, c2)) / 3, 4, 24);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        collector.add(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
    }
}

} // namespace

std::vector<Contour> glyph_cluster_contours(const text_layout::GlyphCluster& cluster, glm::vec2 offset) {
    std::vector<Contour> contours;
    if (!cluster.font) return contours;
    for (const text_layout::PositionedGlyph& glyph : cluster.glyphs) {
        const auto outline = cluster.font->glyph_outline(glyph.id);
        if (!outline || outline->empty()) continue;
        const Affine placement = Affine::translate({offset.x, offset.y}) * text_layout::glyph_transform(cluster, glyph);
        const BezierPath path = outline->transformed(placement);
        ContourCollector collector(contours);
        glm::vec2 pen{0.0f}, start{0.0f};
        for (const PathElement& element : path.elements()) {
            const glm::vec2 to = to_glm(element.to);
            switch (element.verb) {
            case PathVerb::Move:
                collector.finish();
                start = pen = to;
                collector.begin_segment(to);
                break;
            case PathVerb::Line:
                collector.begin_segment(pen);
                collector.add(to);
                pen = to;
                break;
            case PathVerb::Curve:
                collector.begin_segment(pen);
                flatten_curve(collector, pen, to_glm(element.control1), to_glm(element.control2), to);
                pen = to;
                break;
            case PathVerb::Close:
                collector.finish();
                pen = start;
                break;
            }
        }
    }
    return contours;
}

} // namespace corvane::three_d
