#pragma once

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_document/types/shape_geometry.hpp"

namespace corvane::document {

// Between the document's 32-bit records and the geometry that drawing and picking compute with.

inline Point to_point(Position position) { return {position.x, position.y}; }
inline Position to_position(Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }
inline Rect to_rect(const Frame& frame) { return {frame.min.x, frame.min.y, frame.max.x, frame.max.y}; }
/// Scales, then turns, then moves.
Affine to_affine(const Transform& transform);

/// A pie slice, a ring sector or a whole ellipse, as one closed subpath.
PathGeometry arc_geometry_to_path(const ArcGeometry& arc);
PathGeometry star_geometry_to_path(const StarGeometry& star);
/// Appends the nodes of an elliptical arc that starts at the list's last node. Angles are in radians.
void append_arc_segments(std::vector<PathNode>& nodes, Position center, Size radii, float start, float sweep);

struct PathSegment {
    Cubic curve;
    bool straight = false; ///< Neither end has a handle.
};

/// A closed subpath has one more, from its last node back to its first.
std::size_t segment_count(const PathSubpath& subpath);
PathSegment path_segment(const PathSubpath& subpath, std::size_t index);

/// Subpaths without a segment are left out.
BezierPath to_bezier_path(const PathGeometry& path);

} // namespace corvane::document
