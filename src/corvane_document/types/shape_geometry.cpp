#include "corvane_document/types/shape_geometry.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {
namespace {

constexpr float max_angle_degrees = 36000;
constexpr float min_sweep_degrees = 0.01f;
constexpr float full_turn_degrees = 360;

Result<void, ShapeGeometryError> require_finite(bool finite) {
    if (!finite) return fail(ShapeGeometryError::NonFiniteValue);
    return {};
}

bool has_finite_points(const PolygonGeometry& polygon) {
    return std::ranges::all_of(polygon.points, [](Position point) { return is_finite(point); });
}

/// The shoelace formula.
double doubled_signed_area(const std::vector<Position>& points) {
    double sum = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Position from = points[index];
        const Position to = points[(index + 1) % points.size()];
        sum += double{from.x} * to.y - double{from.y} * to.x;
    }
    return sum;
}

bool encloses_area(const PolygonGeometry& polygon) {
    return polygon.points.size() >= 3 && has_finite_points(polygon) &&
           std::abs(doubled_signed_area(polygon.points)) > f64_epsilon;
}

bool encloses_area(const PathGeometry& path) {
    const auto is_open = [](const PathSubpath& subpath) { return subpath.has_segments() && !subpath.closed; };
    return is_finite(path) && std::ranges::any_of(path.subpaths, &PathSubpath::has_segments) &&
           std::ranges::none_of(path.subpaths, is_open);
}

} // namespace

std::string_view describe(ShapeGeometryError error) {
    switch (error) {
        using enum ShapeGeometryError;
    case NonFiniteValue: return "shape geometry values must be finite";
    case InvalidRadius: return "shape radii must be positive and correctly ordered";
    case InvalidAngle: return "shape angle is outside the supported range";
    case InvalidInnerRadius: return "arc inner radius must be in the range 0..<1";
    case InvalidPointCount: return "star point count must be between 3 and 128";
    }
    std::unreachable();
}

Result<void, ShapeGeometryError> validate_arc(const ArcGeometry& arc) {
    CORVANE_TRY(require_finite(is_finite(arc.center) && is_finite(arc.radii) &&
                               all_finite(arc.start_angle_degrees, arc.sweep_angle_degrees, arc.inner_radius)));
    if (!is_valid_size(arc.radii)) return fail(ShapeGeometryError::InvalidRadius);
    if (std::abs(arc.start_angle_degrees) > max_angle_degrees ||
        !in_range(std::abs(arc.sweep_angle_degrees), min_sweep_degrees, full_turn_degrees))
        return fail(ShapeGeometryError::InvalidAngle);
    if (arc.inner_radius < 0 || arc.inner_radius >= 1) return fail(ShapeGeometryError::InvalidInnerRadius);
    return {};
}

Result<void, ShapeGeometryError> validate_star(const StarGeometry& star) {
    CORVANE_TRY(require_finite(is_finite(star.center) &&
                               all_finite(star.outer_radius, star.inner_radius, star.rotation_degrees)));
    if (star.inner_radius <= 0 || star.inner_radius >= star.outer_radius)
        return fail(ShapeGeometryError::InvalidRadius);
    if (!in_range(star.point_count, min_star_points, max_star_points))
        return fail(ShapeGeometryError::InvalidPointCount);
    if (std::abs(star.rotation_degrees) > max_angle_degrees) return fail(ShapeGeometryError::InvalidAngle);
    return {};
}

Result<void, ShapeGeometryError> validate_shape_values(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& box) {
            return require_finite(is_finite(box.size) && std::isfinite(box.corner_radius));
        },
        [](const EllipseGeometry& ellipse) { return require_finite(is_finite(ellipse.size)); },
        [](const ArcGeometry& arc) { return validate_arc(arc); },
        [](const StarGeometry& star) { return validate_star(star); },
        [](const LineGeometry& line) { return require_finite(is_finite(line.from) && is_finite(line.to)); },
        [](const PolygonGeometry& polygon) { return require_finite(has_finite_points(polygon)); },
        [](const PathGeometry& path) { return require_finite(is_finite(path)); });
}

bool validate_shape_geometry(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& box) {
            return is_valid_size(box.size) && is_finite_and_not_negative(box.corner_radius);
        },
        [](const EllipseGeometry& ellipse) { return is_valid_size(ellipse.size); },
        [](const ArcGeometry& arc) { return validate_arc(arc).has_value(); },
        [](const StarGeometry& star) { return validate_star(star).has_value(); },
        [](const LineGeometry&) { return false; },
        [](const PolygonGeometry& polygon) { return encloses_area(polygon); },
        [](const PathGeometry& path) { return encloses_area(path); });
}

} // namespace corvane::document
