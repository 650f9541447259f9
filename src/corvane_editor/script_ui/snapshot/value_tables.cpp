#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_base/overloaded.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor::snapshot {
namespace {

using namespace document;

/// Keeps a flat box from dividing by zero: the least positive normal step above 1.
constexpr float min_box_extent = 1.0f / 8388608.0f;
constexpr float min_radial_radius = 0.01f;
constexpr float max_radial_radius = 2.0f;

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct BoxBuilder {
    GeometryBox box{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    bool any = false;

    void add(Position point) {
        box.min_x = std::min(box.min_x, point.x);
        box.min_y = std::min(box.min_y, point.y);
        box.max_x = std::max(box.max_x, point.x);
        box.max_y = std::max(box.max_y, point.y);
        any = true;
    }
    GeometryBox result() const { return any ? box : GeometryBox{}; }
};

void write_path(TableWriter& table, const PathGeometry& path) {
    table.set_rows("subpaths", path.subpaths, [](TableWriter& subpath, const PathSubpath& source) {
        subpath.set("closed", source.closed);
        subpath.set_rows("nodes", source.nodes, [](TableWriter& node, const PathNode& point) {
            node.set_table("position", point.position, write_point);
            node.set_table("in_handle", point.in_handle, write_point);
            node.set_table("out_handle", point.out_handle, write_point);
        });
    });
}

} // namespace

void write_color(TableWriter& table, const Color& color) {
    table.set("r", color.r);
    table.set("g", color.g);
    table.set("b", color.b);
    table.set("a", color.a);
}

void write_size(TableWriter& table, const Size& size) {
    table.set("width", size.width);
    table.set("height", size.height);
}

void write_point(TableWriter& table, const Position& point) {
    table.set("x", point.x);
    table.set("y", point.y);
}

std::string_view geometry_kind_word(const ShapeGeometry& geometry) {
    static constexpr std::string_view words[] = {"rectangle", "ellipse", "arc", "star", "line", "polygon", "path"};
    static_assert(std::size(words) == std::variant_size_v<ShapeGeometry>);
    return words[geometry.index()];
}

void write_geometry(TableWriter& table, const ShapeGeometry& geometry) {
    table.set("type", geometry_kind_word(geometry));
    std::visit(Overloaded{
                   [&](const RectangleGeometry& rectangle) {
                       table.set_table("size", rectangle.size, write_size);
                       table.set("corner_radius", rectangle.corner_radius);
                   },
                   [&](const EllipseGeometry& ellipse) { table.set_table("size", ellipse.size, write_size); },
                   [&](const ArcGeometry& arc) {
                       table.set_table("center", arc.center, write_point);
                       table.set_table("radii", arc.radii, write_size);
                       table.set("start_angle_degrees", arc.start_angle_degrees);
                       table.set("sweep_angle_degrees", arc.sweep_angle_degrees);
                       table.set("inner_radius", arc.inner_radius);
                   },
                   [&](const StarGeometry& star) {
                       table.set_table("center", star.center, write_point);
                       table.set("outer_radius", star.outer_radius);
                       table.set("inner_radius", star.inner_radius);
                       table.set("point_count", star.point_count);
                       table.set("rotation_degrees", star.rotation_degrees);
                   },
                   [&](const LineGeometry& line) {
                       table.set_table("from", line.from, write_point);
                       table.set_table("to", line.to, write_point);
                   },
                   [&](const PolygonGeometry& polygon) { table.set_rows("points", polygon.points, write_point); },
                   [&](const PathGeometry& path) { write_path(table, path); },
               },
               geometry);
}

GeometryBox geometry_box(const ShapeGeometry& geometry) {
    return std::visit(Overloaded{
                          [](const RectangleGeometry& rectangle) {
                              return GeometryBox{0, 0, rectangle.size.width, rectangle.size.height};
                          },
                          [](const EllipseGeometry& ellipse) {
                              return GeometryBox{0, 0, ellipse.size.width, ellipse.size.height};
                          },
                          [](const ArcGeometry& arc) {
                              return GeometryBox{arc.center.x - arc.radii.width, arc.center.y - arc.radii.height,
                                                 arc.center.x + arc.radii.width, arc.center.y + arc.radii.height};
                          },
                          [](const StarGeometry& star) {
                              return GeometryBox{star.center.x - star.outer_radius, star.center.y - star.outer_radius,
                                                 star.center.x + star.outer_radius, star.center.y + star.outer_radius};
                          },
                          [](const LineGeometry& line) {
                              BoxBuilder box;
                              box.add(line.from);
                              box.add(line.to);
                              return box.result();
                          },
                          [](const PolygonGeometry& polygon) {
                              BoxBuilder box;
                              for (const Position point : polygon.points) box.add(point);
                              return box.result();
                          },
                          [](const PathGeometry& path) {
                              BoxBuilder box;
                              for (const PathSubpath& subpath : path.subpaths)
                                  for (const PathNode& node : subpath.nodes) {
                                      box.add(node.position);
                                      if (node.in_handle) box.add(*node.in_handle);
                                      if (node.out_handle) box.add(*node.out_handle);
                                  }
                              return box.result();
                          },
                      },
                      geometry);
}

float gradient_angle_degrees(Position start, Position end) {
    float angle = to_degrees(std::atan2(end.y - start.y, end.x - start.x));
    if (angle < 0) angle += 360.0f;
    // -0.0000001 plus 360 rounds to 360 itself in single precision.
    return angle >= 360.0f ? 0.0f : angle;
}

void append_gradient_stops(TableWriter& list, std::span<const GradientStop> stops, const Color& tint) {
    for (const GradientStop& stop : stops)
        list.append([&](TableWriter& row) {
            row.set("offset", stop.offset);
            row.set_table("color", multiply(stop.color, tint), write_color);
        });
}

void write_fill(TableWriter& table, const WireFill& fill, const ShapeGeometry& geometry) {
    write_color(table, fill.color);
    float angle = 0, center_x = 0.5f, center_y = 0.5f, radius = 0.5f;
    std::span<const GradientStop> stops;
    std::string_view kind = "solid";
    if (const auto* radial = std::get_if<RadialGradient>(&fill.paint)) {
        kind = "radial_gradient";
        const GeometryBox box = geometry_box(geometry);
        const float width = std::max(box.max_x - box.min_x, min_box_extent);
        const float height = std::max(box.max_y - box.min_y, min_box_extent);
        center_x = std::clamp((radial->center.x - box.min_x) / width, 0.0f, 1.0f);
        center_y = std::clamp((radial->center.y - box.min_y) / height, 0.0f, 1.0f);
        radius = std::clamp(radial->radius / std::max(width, height), min_radial_radius, max_radial_radius);
        stops = radial->stops;
    } else if (const auto* linear = std::get_if<LinearGradient>(&fill.paint)) {
        kind = "linear_gradient";
        angle = gradient_angle_degrees(linear->start, linear->end);
        stops = linear->stops;
    }
    table.set("kind", kind);
    table.set("angle_degrees", angle);
    table.set("center_x", center_x);
    table.set("center_y", center_y);
    table.set("radius", radius);
    table.set("stops", [&](TableWriter& list) { append_gradient_stops(list, stops, fill.color); });
}

void write_background_summary(TableWriter& table, const Project& project) {
    const Color& color = project.background_color;
    std::string_view kind = "solid";
    Color start = color, end = color;
    float angle = 0;
    if (is_finite(color) && validate_fill_paint(project.background_paint)) {
        const auto summarise = [&](std::span<const GradientStop> stops) {
            kind = "linear_gradient";
            start = multiply(stops.front().color, color);
            end = multiply(stops.back().color, color);
        };
        if (const auto* linear = std::get_if<LinearGradient>(&project.background_paint)) {
            summarise(linear->stops);
            angle = gradient_angle_degrees(linear->start, linear->end);
        } else if (const auto* radial = std::get_if<RadialGradient>(&project.background_paint)) {
            summarise(radial->stops);
        }
    }
    table.set("kind", kind);
    table.set_table("start", start, write_color);
    table.set_table("end", end, write_color);
    table.set("angle_degrees", angle);
}

} // namespace corvane::editor::snapshot
