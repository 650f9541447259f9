#include "corvane_import_svg/placement.hpp"

#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_import_svg/even_odd_outline.hpp"
#include "corvane_import_svg/svg_values.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::import_svg {
namespace {

constexpr double shear_tolerance = 1e-6;
constexpr double flattening_tolerance = 0.05;
/// Beyond this many subpaths the nesting test would cost too much; the rule is approximated.
constexpr std::size_t most_reoriented_subpaths = 512;
constexpr std::size_t most_compared_segments = 4'000'000;

std::vector<BezierPath> split_subpaths(const BezierPath& path) {
    std::vector<BezierPath> subpaths;
    for (const PathElement& element : path.elements()) {
        switch (element.verb) {
        case PathVerb::Move: subpaths.emplace_back().move_to(element.to); break;
        case PathVerb::Line:
            if (subpaths.empty()) subpaths.emplace_back().move_to({});
            subpaths.back().line_to(element.to);
            break;
        case PathVerb::Curve:
            if (subpaths.empty()) subpaths.emplace_back().move_to({});
            subpaths.back().curve_to(element.control1, element.control2, element.to);
            break;
        case PathVerb::Close:
            if (!subpaths.empty()) subpaths.back().close();
            break;
        }
    }
    return subpaths;
}

BezierPath reversed(const BezierPath& subpath) {
    const auto elements = subpath.elements();
    BezierPath result;
    if (elements.empty()) return result;
    const bool closed = elements.back().verb == PathVerb::Close;
    const std::size_t last = closed ? elements.size() - 2 : elements.size() - 1;
    result.move_to(elements[last].to);
    for (std::size_t i = last; i >= 1; --i) {
        const Point to = elements[i - 1].to;
        if (elements[i].verb == PathVerb::Curve)
            result.curve_to(elements[i].control2, elements[i].control1, to);
        else
            result.line_to(to);
    }
    if (closed) result.close();
    return result;
}

double signed_area(const Polyline& polyline) {
    double area = 0;
    const auto& p = polyline.points;
    for (std::size_t i = 0; i < p.size(); ++i) area += p[i].cross(p[(i + 1) % p.size()]);
    return area / 2;
}

bool segments_cross(Point a, Point b, Point c, Point d) {
    const double d1 = (b - a).cross(c - a), d2 = (b - a).cross(d - a);
    const double d3 = (d - c).cross(a - c), d4 = (d - c).cross(b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool polylines_cross(const Polyline& first, const Polyline& second) {
    const auto& p = first.points;
    const auto& q = second.points;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < q.size(); ++j)
            if (segments_cross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
    return false;
}

/// Segments that share an end do not count as crossing.
bool crosses_itself(const Polyline& polyline) {
    const auto& p = polyline.points;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (segments_cross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

Rect bounds_of(const Polyline& polyline) {
    Rect box{polyline.points[0].x, polyline.points[0].y, polyline.points[0].x, polyline.points[0].y};
    for (const Point p : polyline.points)
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    return box;
}

bool boxes_meet(const Rect& a, const Rect& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

} // namespace

bool SplitTransform::has_shear() const { return std::abs(shear.c) > shear_tolerance; }

SplitTransform split_transform(const Affine& m) {
    // m's linear part = rotation × scale × [1 k; 0 1], read off its columns.
    const double sx = std::hypot(m.a, m.b);
    if (!(sx > 0)) {
        // A first column of zero: nothing is drawn either way; keep what can be kept.
        return {document::Transform{.position = {static_cast<float>(m.e), static_cast<float>(m.f)}, .scale_x = 0}, {}};
    }
    const double rotation = std::atan2(m.b, m.a);
    const double shear = (m.a * m.c + m.b * m.d) / (sx * sx);
    const double sy = m.determinant() / sx;
    SplitTransform split;
    split.transform.position = {static_cast<float>(m.e), static_cast<float>(m.f)};
    split.transform.rotation = static_cast<float>(rotation);
    split.transform.scale_x = static_cast<float>(sx);
    split.transform.scale_y = static_cast<float>(sy);
    split.shear = std::abs(shear) > shear_tolerance ? Affine{1, 0, shear, 1, 0, 0} : Affine{};
    return split;
}

document::Transform similarity_part(const Affine& m) {
    const double scale = std::sqrt(std::abs(m.determinant()));
    const double rotation = std::hypot(m.a, m.b) > 0 ? std::atan2(m.b, m.a) : 0;
    document::Transform transform;
    transform.position = {static_cast<float>(m.e), static_cast<float>(m.f)};
    transform.rotation = static_cast<float>(rotation);
    transform.scale_x = transform.scale_y = static_cast<float>(scale);
    return transform;
}

Affine ellipse_axes(const Affine& m) {
    // The singular value decomposition of a 2 × 2 matrix in closed form: m = turn(phi) × scale × turn(theta).
    const double e = (m.a + m.d) / 2, f = (m.a - m.d) / 2, g = (m.b + m.c) / 2, h = (m.b - m.c) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double phi = (std::atan2(h, e) + std::atan2(g, f)) / 2;
    return Affine::rotate(phi) * Affine::scale(q + r, q - r);
}

Affine affine_of(const document::Transform& transform) { return document::to_affine(transform); }

document::PathGeometry to_path_geometry(const BezierPath& path) {
    using document::PathNode;
    document::PathGeometry geometry;
    const auto to_position = [](Point p) {
        return document::Position{static_cast<float>(p.x), static_cast<float>(p.y)};
    };
    for (const BezierPath& subpath : split_subpaths(path)) {
        document::PathSubpath out;
        for (const PathElement& element : subpath.elements()) {
            switch (element.verb) {
            case PathVerb::Move: out.nodes.push_back({to_position(element.to)}); break;
            case PathVerb::Line: out.nodes.push_back({to_position(element.to)}); break;
            case PathVerb::Curve:
                out.nodes.back().out_handle = to_position(element.control1);
                out.nodes.push_back({to_position(element.to), to_position(element.control2)});
                break;
            case PathVerb::Close: out.closed = true; break;
            }
        }
        // A closed subpath that came back to its start by itself ends on its first node: the two are one.
        if (out.closed && out.nodes.size() >= 2 && out.nodes.back().position == out.nodes.front().position) {
            out.nodes.front().in_handle = out.nodes.back().in_handle;
            out.nodes.pop_back();
        }
        if (!out.nodes.empty()) geometry.subpaths.push_back(std::move(out));
    }
    return geometry;
}

bool reorient_for_nonzero(BezierPath& path, bool even_odd) {
    if (!even_odd) return true;
    std::vector<BezierPath> subpaths = split_subpaths(path);
    if (subpaths.size() > most_reoriented_subpaths) return false;
    std::vector<Polyline> outlines;
    std::size_t segments = 0;
    for (const BezierPath& subpath : subpaths) {
        auto flat = subpath.flattened(flattening_tolerance);
        Polyline outline = flat.empty() ? Polyline{} : std::move(flat.front());
        segments += outline.points.size();
        outlines.push_back(std::move(outline));
    }
    if (segments * segments > most_compared_segments) return false;
    std::vector<Rect> boxes;
    for (const Polyline& outline : outlines) boxes.push_back(outline.points.empty() ? Rect{} : bounds_of(outline));

    bool exact = true;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].points.size() < 3) continue;
        if (crosses_itself(outlines[i])) exact = false;
        int depth = 0;
        const Point probe = outlines[i].points.front();
        for (std::size_t j = 0; j < outlines.size(); ++j) {
            if (i == j || outlines[j].points.size() < 3 || !boxes_meet(boxes[i], boxes[j])) continue;
            if (j > i && polylines_cross(outlines[i], outlines[j])) exact = false;
            if (winding_number(std::span(&outlines[j], 1), probe) != 0) ++depth;
        }
        // Outer outlines wind one way and the holes in them the other, so the windings never add up past one.
        const bool positive = signed_area(outlines[i]) > 0;
        if (positive != (depth % 2 == 0)) subpaths[i] = reversed(subpaths[i]);
    }
    if (!exact) {
        // Outlines that cross are cut where they do, into the boundary of what the rule covers.
        auto boundary = even_odd_as_nonzero(path);
        if (!boundary) return false;
        path = std::move(*boundary);
        return true;
    }
    BezierPath result;
    for (const BezierPath& subpath : subpaths) result.append(subpath);
    path = std::move(result);
    return true;
}

void orient_clockwise(BezierPath& path) {
    double area = 0;
    for (const Polyline& outline : path.flattened(flattening_tolerance * 4))
        if (outline.points.size() >= 3) area += signed_area(outline);
    if (area >= 0) return;
    BezierPath result;
    for (const BezierPath& subpath : split_subpaths(path)) result.append(reversed(subpath));
    path = std::move(result);
}

Affine viewbox_transform(const Rect& box, double width, double height, std::string_view preserve) {
    const double sx = width / box.width(), sy = height / box.height();
    std::string_view align = trim_space(preserve);
    if (align.starts_with("defer")) align = trim_space(align.substr(5));
    const bool slice = align.find("slice") != std::string_view::npos;
    align = align.substr(0, align.find(' '));
    if (align == "none") return Affine::scale(sx, sy) * Affine::translate({-box.x0, -box.y0});
    const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
    const double free_x = width - box.width() * scale, free_y = height - box.height() * scale;
    const auto share = [](std::string_view axis) { return axis == "Min" ? 0.0 : axis == "Max" ? 1.0 : 0.5; };
    double tx = 0.5, ty = 0.5;
    if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
        tx = share(align.substr(1, 3));
        ty = share(align.substr(5, 3));
    }
    return Affine::translate({free_x * tx, free_y * ty}) * Affine::scale(scale) * Affine::translate({-box.x0, -box.y0});
}

} // namespace corvane::import_svg
