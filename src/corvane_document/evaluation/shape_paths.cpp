#include "corvane_document/evaluation/shape_paths.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float full_sweep_degrees = 359.999f;
/// A valid arc needs four; the bound is for sweeps that no check has seen.
constexpr int most_arc_segments = 400;

Position point_on_ellipse(Position center, Size radii, float angle) {
    return {center.x + radii.width * std::cos(angle), center.y + radii.height * std::sin(angle)};
}

/// The point on the ellipse, moved along its tangent by `reach`.
Position handle_on_ellipse(Position center, Size radii, float angle, float reach) {
    const Position point = point_on_ellipse(center, radii, angle);
    return {point.x - reach * radii.width * std::sin(angle), point.y + reach * radii.height * std::cos(angle)};
}

PathGeometry closed_path(std::vector<PathNode> nodes) {
    PathGeometry path;
    path.subpaths.push_back({std::move(nodes), true});
    return path;
}

} // namespace

Affine to_affine(const Transform& transform) {
    const double scale = transform.scale;
    return Affine::translate(to_point(transform.position)) * Affine::rotate(transform.rotation) *
           Affine::scale(scale * transform.scale_x, scale * transform.scale_y);
}

void append_arc_segments(std::vector<PathNode>& nodes, Position center, Size radii, float start, float sweep) {
    const int count = std::clamp(saturating_cast<int>(std::ceil(std::abs(sweep) / (pi / 2))), 1, most_arc_segments);
    const float step = sweep / count;
    const float reach = 4.0f / 3 * std::tan(step / 4);
    for (int segment = 0; segment < count; ++segment) {
        const float from = start + step * segment;
        const float to = from + step;
        if (!nodes.empty()) nodes.back().out_handle = handle_on_ellipse(center, radii, from, reach);
        nodes.push_back({point_on_ellipse(center, radii, to), handle_on_ellipse(center, radii, to, -reach)});
    }
}

PathGeometry arc_geometry_to_path(const ArcGeometry& arc) {
    const float start = to_radians(arc.start_angle_degrees);
    const float sweep = to_radians(arc.sweep_angle_degrees);
    std::vector<PathNode> nodes{{point_on_ellipse(arc.center, arc.radii, start)}};
    append_arc_segments(nodes, arc.center, arc.radii, start, sweep);

    if (arc.inner_radius > f32_epsilon) {
        const Size inner{arc.radii.width * arc.inner_radius, arc.radii.height * arc.inner_radius};
        nodes.push_back({point_on_ellipse(arc.center, inner, start + sweep)});
        append_arc_segments(nodes, arc.center, inner, start + sweep, -sweep);
    } else if (std::abs(arc.sweep_angle_degrees) < full_sweep_degrees) {
        nodes.push_back({arc.center});
    }
    return closed_path(std::move(nodes));
}

PathGeometry star_geometry_to_path(const StarGeometry& star) {
    std::vector<PathNode> nodes(2 * star.point_count);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const float radius = index % 2 == 0 ? star.outer_radius : star.inner_radius;
        const float angle = to_radians(star.rotation_degrees) + pi / star.point_count * index;
        nodes[index].position = point_on_ellipse(star.center, {radius, radius}, angle);
    }
    return closed_path(std::move(nodes));
}

std::size_t segment_count(const PathSubpath& subpath) {
    if (!subpath.has_segments()) return 0;
    return subpath.closed ? subpath.nodes.size() : subpath.nodes.size() - 1;
}

PathSegment path_segment(const PathSubpath& subpath, std::size_t index) {
    const PathNode& from = subpath.nodes[index];
    const PathNode& to = subpath.nodes[(index + 1) % subpath.nodes.size()];
    if (!from.out_handle && !to.in_handle) return {Cubic::line(to_point(from.position), to_point(to.position)), true};
    return {Cubic{to_point(from.position), to_point(from.out_handle.value_or(from.position)),
                  to_point(to.in_handle.value_or(to.position)), to_point(to.position)}};
}

BezierPath to_bezier_path(const PathGeometry& geometry) {
    BezierPath path;
    for (const PathSubpath& subpath : geometry.subpaths) {
        if (!subpath.has_segments()) continue;
        path.move_to(to_point(subpath.nodes.front().position));
        for (std::size_t index = 0; index < segment_count(subpath); ++index) {
            const auto [curve, straight] = path_segment(subpath, index);
            const bool drawn_by_closing = index + 1 == subpath.nodes.size();
            if (!straight) {
                path.curve_to(curve.p1, curve.p2, curve.p3);
            } else if (!drawn_by_closing) {
                path.line_to(curve.p3);
            }
        }
        if (subpath.closed) path.close();
    }
    return path;
}

} // namespace corvane::document
