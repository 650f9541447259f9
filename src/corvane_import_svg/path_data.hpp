#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

#include <string_view>

namespace corvane::import_svg {

struct ParsedPathData {
    BezierPath path;
    bool complete = true; ///< False when an error cut the data short; what came before it is kept, as SVG draws it.
};

/// Every command of SVG path data, absolute and relative; quadratics and arcs become cubics.
ParsedPathData parse_path_data(std::string_view data);

/// Appends the elliptical arc from the current point to `to`, with the SVG arc parameters.
void append_svg_arc(BezierPath& path, Point from, Vec2 radii, double x_rotation_degrees, bool large_arc, bool sweep,
                    Point to);

} // namespace corvane::import_svg
