#pragma once

#include "corvane_vector/outline/coverage.hpp"
#include "corvane_vector/outline/dashes.hpp"

namespace corvane::vector {

/// Adds the outline of a stroke to `coverage`, to be filled by the non-zero rule.
void add_stroke(Coverage& coverage, const BezierPath& path, const Affine& transform, const StrokeStyle& style,
                const DashPattern& dashes);

} // namespace corvane::vector
