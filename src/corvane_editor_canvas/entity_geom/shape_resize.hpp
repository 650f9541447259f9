#pragma once

#include "corvane_document/types/shape_geometry.hpp"

namespace corvane::editor_canvas {

/// The geometry rewritten so that its local box becomes (0, 0) to (width, height). Stroke widths and corner radii
/// keep their sizes; a star keeps its proportions as closely as floats allow and fits the smaller side. `width` and
/// `height` must be finite and positive. An axis on which the shape has no extent collapses to 0.
document::ShapeGeometry resize_shape_geometry(const document::ShapeGeometry& geometry, float width, float height);

} // namespace corvane::editor_canvas
