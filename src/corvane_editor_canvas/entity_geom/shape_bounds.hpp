#pragma once

#include "corvane_document/types/shape_geometry.hpp"

// The box a shape's geometry spans before its transform: what picking, handles and resizing measure.

namespace corvane::editor_canvas {

/// Smallest and largest corner, in the shape's own units.
struct LocalBox {
    document::Position min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool operator==(const LocalBox&) const = default;
};

/// Rectangles and ellipses span (0, 0) to their size, arcs their full ellipse, stars their outer circle. Paths span
/// every node and every handle, so the box holds the control polygon, not only the curve.
LocalBox shape_local_bounds(const document::ShapeGeometry& geometry);

} // namespace corvane::editor_canvas
