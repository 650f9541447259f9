#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"

#include "corvane_base/overloaded.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor_canvas {
namespace {

using namespace document;

/// Grows from nothing; ignores coordinates that are not numbers.
struct BoxGrowth {
    float min_x = std::numeric_limits<float>::infinity(), min_y = min_x;
    float max_x = -std::numeric_limits<float>::infinity(), max_y = max_x;
    bool any = false;

    void add(Position point) {
        if (!std::isnan(point.x)) min_x = std::min(min_x, point.x), max_x = std::max(max_x, point.x);
        if (!std::isnan(point.y)) min_y = std::min(min_y, point.y), max_y = std::max(max_y, point.y);
        any = true;
    }
    LocalBox box() const {
        if (!any) return {};
        const auto settle = [](float low, float high, float& out_low, float& out_high) {
            if (low > high) low = high = 0;
            out_low = low, out_high = high;
        };
        LocalBox result;
        settle(min_x, max_x, result.min.x, result.max.x);
        settle(min_y, max_y, result.min.y, result.max.y);
        return result;
    }
};

} // namespace

LocalBox shape_local_bounds(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& box) {
            return LocalBox{{}, {box.size.width, box.size.height}};
        },
        [](const EllipseGeometry& ellipse) {
            return LocalBox{{}, {ellipse.size.width, ellipse.size.height}};
        },
        [](const ArcGeometry& arc) {
            return LocalBox{{arc.center.x - arc.radii.width, arc.center.y - arc.radii.height},
                            {arc.center.x + arc.radii.width, arc.center.y + arc.radii.height}};
        },
        [](const StarGeometry& star) {
            return LocalBox{{star.center.x - star.outer_radius, star.center.y - star.outer_radius},
                            {star.center.x + star.outer_radius, star.center.y + star.outer_radius}};
        },
        [](const LineGeometry& line) {
            return LocalBox{{std::min(line.from.x, line.to.x), std::min(line.from.y, line.to.y)},
                            {std::max(line.from.x, line.to.x), std::max(line.from.y, line.to.y)}};
        },
        [](const PolygonGeometry& polygon) {
            BoxGrowth growth;
            for (const Position& point : polygon.points) growth.add(point);
            return growth.box();
        },
        [](const PathGeometry& path) {
            BoxGrowth growth;
            for (const PathSubpath& subpath : path.subpaths)
                for (const PathNode& node : subpath.nodes) {
                    growth.add(node.position);
                    if (node.in_handle) growth.add(*node.in_handle);
                    if (node.out_handle) growth.add(*node.out_handle);
                }
            return growth.box();
        });
}

} // namespace corvane::editor_canvas
