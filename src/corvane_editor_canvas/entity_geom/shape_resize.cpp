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

/// Carries points of the old box onto the new one.
struct BoxMapping {
    LocalBox from;
    float width = 0, height = 0;

    static float axis(float value, float low, float extent, float size) {
        if (std::abs(extent) <= epsilon) return 0;
        return size * (value - low) / extent;
    }
    Position operator()(Position point) const {
        return {axis(point.x, from.min.x, from.width(), width), axis(point.y, from.min.y, from.height(), height)};
    }
    float factor_x() const { return width / std::max(from.width(), epsilon); }
    float factor_y() const { return height / std::max(from.height(), epsilon); }
};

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
            arc.center = map(arc.center);
            arc.radii = {map.factor_x() * arc.radii.width, map.factor_y() * arc.radii.height};
            // The document's own rule, which accepts sweeps in either direction.
            invariant(validate_arc(arc).has_value(), "finite positive resize preserves valid arc geometry");
            return arc;
        },
        [&](StarGeometry star) -> ShapeGeometry {
            star.center = map(star.center);
            const float factor = std::min(map.factor_x(), map.factor_y());
            star.outer_radius *= factor;
            // Scaled apart, radii a float step from each other can round onto one another, and a tiny inner radius
            // can round to zero; the nearest valid star keeps the inner radius strictly between.
            star.inner_radius = std::clamp(star.inner_radius * factor, std::numeric_limits<float>::denorm_min(),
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
