#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_document/types/path.hpp"
#include "corvane_document/types/values.hpp"

#include <string_view>
#include <vector>

// How SVG's affine transforms land on the document's transforms, which have no shear, and its paths on path shapes.
namespace corvane::import_svg {

/// An affine map split into what a document transform can hold, applied after what it cannot.
struct SplitTransform {
    document::Transform transform; ///< Position, rotation and the two scales.
    Affine shear;                  ///< A horizontal shear, the identity when there is none.
    bool has_shear() const;
};

/// `matrix` = to_affine(transform) × shear. A mirrored map gets a negative vertical scale.
SplitTransform split_transform(const Affine& matrix);

/// The part of `matrix` that a group can carry: a move, a turn and an even scale. Children compose with a group's
/// transform axis by axis, which is the matrix product only for such a transform.
document::Transform similarity_part(const Affine& matrix);

Affine affine_of(const document::Transform& transform);

/// The linear part of `matrix` as a turn followed by a scale on each axis, less the turn it starts with: circles
/// map through it to the same ellipses as through `matrix`. The vertical scale is negative for a mirrored map.
Affine ellipse_axes(const Affine& matrix);

document::PathGeometry to_path_geometry(const BezierPath& path);

/// Reorients the closed subpaths so that filling them by the non-zero rule covers what the even-odd rule covers.
/// Outlines that cross become polygons cut where they cross (`even_odd_as_nonzero`). False, with the rule
/// approximated, when there were too many to compare.
bool reorient_for_nonzero(BezierPath& path, bool even_odd);

/// Reverses every subpath when the outline winds mostly against the screen's clockwise sense, so that outlines
/// joined into one path add up rather than cancel. The non-zero fill of the outline itself is unchanged.
void orient_clockwise(BezierPath& path);

/// The map from a view box onto a viewport of `width` × `height`, by a preserveAspectRatio value.
Affine viewbox_transform(const Rect& box, double width, double height, std::string_view preserve_aspect_ratio);

} // namespace corvane::import_svg
