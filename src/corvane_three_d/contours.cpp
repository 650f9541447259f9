#include "corvane_three_d/contours.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::three_d {
namespace {

using namespace document;

constexpr float tiny = 1.1920929e-7f;
constexpr float pi = 3.1415927f;
constexpr int rounded_corner_points = 5;
constexpr int ellipse_points = 48;
constexpr int curve_points = 12;
constexpr float min_offset_sine = 0.25f;
constexpr float max_offset_factor = 3;
constexpr float min_offset_area = 1e-4f;

glm::vec2 to_glm(Position p) { return {p.x, p.y}; }
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
glm::vec2 perp(glm::vec2 v) { return {-v.y, v.x}; }

std::optional<Contour> at_least_three(Contour contour) {
    if (contour.size() < 3) return std::nullopt;
    return contour;
}

Contour rectangle_outline(const RectangleGeometry& rectangle) {
    const float w = rectangle.size.width, h = rectangle.size.height;
    const float r = std::min({std::max(rectangle.corner_radius, 0.0f), w / 2, h / 2});
    if (!(r > tiny)) return {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // Quarter turns at 0, 22.5, 45, 67.5 and 90 degrees.
    constexpr float cosines[] = {1, 0.9238795f, 0.70710677f, 0.38268343f, 0};
    constexpr float sines[] = {0, 0.38268343f, 0.70710677f, 0.9238795f, 1};
    struct Corner {
        glm::vec2 center, from, to; // unit directions from the centre at 0 and 90 degrees
    };
    const Corner corners[] = {
        {{w - r, r}, {0, -1}, {1, 0}},
        {{w - r, h - r}, {1, 0}, {0, 1}},
        {{r, h - r}, {0, 1}, {-1, 0}},
        {{r, r}, {-1, 0}, {0, -1}},
    };
    Contour outline;
    for (const Corner& corner : corners) {
        for (int i = 0; i < rounded_corner_points; ++i) {
            outline.push_back(corner.center + r * (cosines[i] * corner.from + sines[i] * corner.to));
        }
    }
    return outline;
}

Contour ellipse_outline(Size size) {
    Contour outline;
    for (int i = 0; i < ellipse_points; ++i) {
        const float a = static_cast<float>(i) * 2 * pi / ellipse_points;
        outline.push_back({size.width / 2 * (1 + std::cos(a)), size.height / 2 * (1 + std::sin(a))});
    }
    return outline;
}

Contour star_outline(const StarGeometry& star) {
    Contour outline;
    const int count = 2 * star.point_count;
    for (int i = 0; i < count; ++i) {
        const float a = star.rotation_degrees * pi / 180 + static_cast<float>(i) * pi / star.point_count;
        const float r = i % 2 == 0 ? star.outer_radius : star.inner_radius;
        outline.push_back(to_glm(star.center) + r * glm::vec2{std::cos(a), std::sin(a)});
    }
    return outline;
}

std::optional<Contour> line_outline(const LineGeometry& line, float stroke_width) {
    const glm::vec2 from = to_glm(line.from), to = to_glm(line.to);
    const float length = glm::length(to - from);
    if (!(length > tiny)) return std::nullopt;
    const glm::vec2 n = perp(to - from) / length;
    const float k = std::max(stroke_width, 1.0f) / 2;
    return Contour{from + n * k, from - n * k, to - n * k, to + n * k};
}

} // namespace

std::optional<Contour> shape_outline(const ShapeGeometry& geometry, float stroke_width) {
    const std::optional<Contour> outline = match(
        geometry, [](const RectangleGeometry& g) -> std::optional<Contour> { return rectangle_outline(g); },
        [](const EllipseGeometry& g) -> std::optional<Contour> { return ellipse_outline(g.size); },
        [](const ArcGeometry& g) { return flatten_closed_path(arc_geometry_to_path(g)); },
        [](const StarGeometry& g) -> std::optional<Contour> {
            if (g.point_count == 0) return std::nullopt;
            return star_outline(g);
        },
        [&](const LineGeometry& g) { return line_outline(g, stroke_width); },
        [](const PolygonGeometry& g) -> std::optional<Contour> {
            Contour points;
            for (const Position& p : g.points) points.push_back(to_glm(p));
            return points;
        },
        [](const PathGeometry& g) { return flatten_closed_path(g); });
    if (!outline) return std::nullopt;
    return at_least_three(*outline);
}

std::optional<Contour> flatten_closed_path(const PathGeometry& path) {
    if (path.subpaths.size() != 1) return std::nullopt;
    const PathSubpath& subpath = path.subpaths.front();
    if (!subpath.closed || subpath.nodes.size() <= 2) return std::nullopt;
    const std::vector<PathNode>& nodes = subpath.nodes;
    Contour points{to_glm(nodes.front().position)};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PathNode& node = nodes[i];
        const PathNode& next = nodes[(i + 1) % nodes.size()];
        if (!node.out_handle && !next.in_handle) {
            points.push_back(to_glm(next.position));
            continue;
        }
        const glm::vec2 p0 = to_glm(node.position), p3 = to_glm(next.position);
        const glm::vec2 c1 = node.out_handle ? to_glm(*node.out_handle) : p0;
        const glm::vec2 c2 = next.in_handle ? to_glm(*next.in_handle) : p3;
        for (int h = 1; h <= curve_points; ++h) {
            const float t = static_cast<float>(h) / curve_points, u = 1 - t;
            points.push_back(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
        }
    }
    if (points.back() == points.front()) points.pop_back();
    if (points.size() <= 2) return std::nullopt;
    return points;
}

Contour without_repeated_points(Contour contour) {
    const auto last = std::unique(contour.begin(), contour.end());
    contour.erase(last, contour.end());
    while (contour.size() > 1 && contour.back() == contour.front()) contour.pop_back();
    return contour;
}

float doubled_area(std::span<const glm::vec2> contour) {
    float sum = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) sum += cross(contour[i], contour[(i + 1) % contour.size()]);
    return sum;
}

std::optional<Contour> offset_contour(std::span<const glm::vec2> contour, float distance) {
    const std::size_t n = contour.size();
    if (n < 3) return std::nullopt;
    Contour moved;
    moved.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 before = contour[i] - contour[(i + n - 1) % n];
        const glm::vec2 after = contour[(i + 1) % n] - contour[i];
        const float before_length = glm::length(before), after_length = glm::length(after);
        if (!(before_length > tiny) || !(after_length > tiny)) return std::nullopt;
        const glm::vec2 in = before / before_length, out = after / after_length;
        const glm::vec2 bisector = perp(in + out);
        const float bisector_length = glm::length(bisector);
        const glm::vec2 m = bisector_length <= tiny ? perp(out) : bisector / bisector_length;
        const float s = std::abs(glm::dot(m, perp(out)));
        moved.push_back(contour[i] +
                        m * std::min(distance / std::max(s, min_offset_sine), max_offset_factor * distance));
    }
    const float area = doubled_area(moved) / 2;
    if (!(std::abs(area) > min_offset_area)) return std::nullopt;
    // Moved past its own width, a contour turns inside out, once or twice over, rather than vanishing: that is a
    // collapse too. A true offset keeps its orientation and gives up area to the side it moves to.
    const float original = doubled_area(contour) / 2;
    if ((area < 0) != (original < 0) || (distance > 0 ? area >= original : area <= original)) return std::nullopt;
    return moved;
}

std::optional<std::vector<std::array<std::size_t, 3>>> ear_clip(std::span<const glm::vec2> polygon) {
    std::vector<std::size_t> remaining(polygon.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    std::vector<std::array<std::size_t, 3>> triangles;
    if (polygon.size() < 3) return std::nullopt;
    triangles.reserve(polygon.size() - 2);
    const auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return cross(b - a, p - a) >= -tiny && cross(c - b, p - b) >= -tiny && cross(a - c, p - c) >= -tiny;
    };
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t prev = remaining[(k + n - 1) % n], v = remaining[k], next = remaining[(k + 1) % n];
            const glm::vec2 a = polygon[prev], b = polygon[v], c = polygon[next];
            if (!(cross(b - a, c - a) > tiny)) continue;
            bool empty = true;
            for (const std::size_t other : remaining) {
                if (other == prev || other == v || other == next) continue;
                if (inside(polygon[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({prev, v, next});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped) return std::nullopt;
    }
    triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return triangles;
}

} // namespace corvane::three_d
