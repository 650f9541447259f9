#pragma once

#include "corvane_vector/outline/coverage.hpp"
#include "corvane_vector/outline/dashes.hpp"

namespace corvane::vector {

/// Adds the outline of a stroke to `coverage`, to be filled by the non-zero rule.
void add_stroke(Coverage& coverage, const BezierPath& path, const Affine& transform, const StrokeStyle& style,
                const DashPattern& dashes);

/// The area a stroke covers, as closed subpaths of lines to be filled by the non-zero rule, in the path's own
/// coordinates; its curves and round parts are as fine as drawing at `pixels_per_unit` needs.
BezierPath stroke_outline(const BezierPath& path, const StrokeStyle& style, double pixels_per_unit);

} // namespace corvane::vector
