#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

#include <optional>

// Layers fill by the non-zero rule alone. An outline that crosses itself, or another, covers other parts under the
// even-odd rule; this finds those parts' own boundary.
namespace corvane::import_svg {

/// A path of closed polygons whose non-zero fill covers what `path` covers under the even-odd rule, its curves
/// flattened to within a ten-thousandth of its size; none when it has too many segments to compare.
std::optional<BezierPath> even_odd_as_nonzero(const BezierPath& path);

} // namespace corvane::import_svg
