#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

// The small tables that many rows of the state snapshot share. Single-precision values are widened exactly, so a
// stored 0.1 reads as 0.10000000149011612; the constants the snapshot writes itself are doubles.
namespace corvane::editor::snapshot {

using ui_script::TableWriter;

void write_color(TableWriter& table, const document::Color& color);
void write_size(TableWriter& table, const document::Size& size);
void write_point(TableWriter& table, const document::Position& point);
/// `type` names the kind of the geometry; the other keys depend on it.
void write_geometry(TableWriter& table, const document::ShapeGeometry& geometry);
/// The word `type` of the geometry: "rectangle", "ellipse", "arc", "star", "line", "polygon" or "path".
std::string_view geometry_kind_word(const document::ShapeGeometry& geometry);

/// A shape's fill: its colour, the kind of paint, the direction of a linear gradient, the centre and radius of a
/// radial one relative to the geometry's box, and the stops tinted by the colour.
void write_fill(TableWriter& table, const document::WireFill& fill, const document::ShapeGeometry& geometry);
/// Appends one stop table per stop, each colour multiplied component-wise by `tint`.
void append_gradient_stops(TableWriter& list, std::span<const document::GradientStop> stops,
                           const document::Color& tint);

/// The background as two colours and an angle, which is how the panels edit it. A radial gradient shows as a
/// gradient at 0 degrees; a paint that cannot be drawn, or a colour that is not finite, shows as plain colour.
void write_background_summary(TableWriter& table, const document::Project& project);

/// The direction from `start` to `end` in degrees, 0 up to but excluding 360.
float gradient_angle_degrees(document::Position start, document::Position end);

/// A geometry's box in its own coordinates; an empty polygon or path gives 0..1 on both axes.
struct GeometryBox {
    float min_x = 0, min_y = 0, max_x = 1, max_y = 1;
};
GeometryBox geometry_box(const document::ShapeGeometry& geometry);

} // namespace corvane::editor::snapshot
