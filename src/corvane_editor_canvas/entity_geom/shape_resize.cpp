#include "corvane_editor_canvas/entity_geom/shape_resize.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float epsilon = std::numeric_limits<float>::epsilon();

/// Carries points of the old box onto the new one. Worked in doubles, as a box near the float range's ends has
/// sides and products that floats cannot hold.
struct BoxMapping {
    LocalBox from;
    float width = 0, height = 0;

    static float axis(float value, float low, float high, float size) {
        const double extent = static_cast<double>(high) - low;
        if (std::abs(extent) <= epsilon) return 0;
        return static_cast<float>(size * ((static_cast<double>(value) - low) / extent));
    }
    Position operator()(Position point) const {
        return {axis(point.x, from.min.x, from.max.x, width), axis(point.y, from.min.y, from.max.y, height)};
    }
};

/// Half a side, never rounded down to zero: a radius that fills the side.
float half_side(float side) { return std::max(side / 2, std::numeric_limits<float>::denorm_min()); }

void map_path(PathGeometry& path, const BoxMapping& map) {
    for (PathSubpath& subpath : path.subpaths)
        for (PathNode& node : subpath.nodes) {
            node.position = map(node.position);
            if (node.in_handle) node.in_handle = map(*node.in_handle);
            if (node.out_handle) node.out_handle = map(*node.out_handle);
        }
}

} // namespace

ShapeGeometry resize_shape_geometry(const ShapeGeometry& geometry, float width, float height) {
    const BoxMapping map{shape_local_bounds(geometry), width, height};
    return match(
        geometry,
        [&](RectangleGeometry box) -> ShapeGeometry {
            box.size = {width, height};
            return box;
        },
        [&](EllipseGeometry ellipse) -> ShapeGeometry {
            ellipse.size = {width, height};
            return ellipse;
        },
        [&](ArcGeometry arc) -> ShapeGeometry {
            // The box is the centre give or take the radii, so the resized arc fills the new box about its middle;
            // worked out directly, as a radius near the float range's ends has a box that floats cannot hold.
            arc.center = {width / 2, height / 2};
            arc.radii = {half_side(width), half_side(height)};
            // The document's own rule, which accepts sweeps in either direction.
            invariant(validate_arc(arc).has_value(), "finite positive resize preserves valid arc geometry");
            return arc;
        },
        [&](StarGeometry star) -> ShapeGeometry {
            // Its box is the centre give or take the outer radius: the star fits the smaller side about the box's
            // middle.
            const double proportion = static_cast<double>(star.inner_radius) / star.outer_radius;
            star.center = {width / 2, height / 2};
            star.outer_radius = std::max(std::min(width, height) / 2, 2 * std::numeric_limits<float>::denorm_min());
            // Radii a float step apart can round onto one another, and a tiny inner radius can round to zero; the
            // nearest valid star keeps the inner radius strictly between.
            star.inner_radius =
                std::clamp(static_cast<float>(proportion * star.outer_radius), std::numeric_limits<float>::denorm_min(),
                           std::nextafter(star.outer_radius, 0.0f));
            invariant(validate_star(star).has_value(), "finite positive resize preserves valid star geometry");
            return star;
        },
        [&](LineGeometry line) -> ShapeGeometry {
            line.from = map(line.from);
            line.to = map(line.to);
            return line;
        },
        [&](PolygonGeometry polygon) -> ShapeGeometry {
            for (Position& point : polygon.points) point = map(point);
            return polygon;
        },
        [&](PathGeometry path) -> ShapeGeometry {
            map_path(path, map);
            return path;
        });
}

} // namespace corvane::editor_canvas
