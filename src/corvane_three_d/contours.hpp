#pragma once

#include "corvane_document/types/path.hpp"
#include "corvane_document/types/shape_geometry.hpp"

#include <glm/vec2.hpp>

#include <optional>
#include <span>
#include <vector>

// Closed 2D outlines in an entity's local box (y down), and what extrusion does with them before they become
// triangles.

namespace corvane::three_d {

/// Closed, without a repeated closing point.
using Contour = std::vector<glm::vec2>;

/// The outline of a shape, at least 3 points; a line is as thick as `stroke_width` (1 at the least).
std::optional<Contour> shape_outline(const document::ShapeGeometry& geometry, float stroke_width);
/// The only subpath of `path`, when it is closed and has more than 2 nodes; curves become 12 points each.
std::optional<Contour> flatten_closed_path(const document::PathGeometry& path);

/// Drops points that repeat the one before them, the closing one included.
Contour without_repeated_points(Contour contour);

/// Twice the signed area; positive when the contour runs clockwise on screen.
float doubled_area(std::span<const glm::vec2> contour);

/// Each point moved by `distance` to the left of the direction of travel, limited at sharp corners.
/// None when an edge is degenerate or the result encloses no area or turns inside out.
std::optional<Contour> offset_contour(std::span<const glm::vec2> contour, float distance);

/// A contour of a cap, and whether it is a hole.
struct CapContour {
    Contour points;
    bool hole = false;
};
using Triangle2d = std::array<glm::vec2, 3>;

/// Triangles of the caps: each hole goes to the innermost outer contour around it. None when any outer fails to
/// triangulate or nothing results.
std::optional<std::vector<Triangle2d>> triangulate_extrusion_caps(std::span<const CapContour> contours);

/// The ear-clipped triangles of one positively oriented simple polygon, as index triples; none when no ear is found.
std::optional<std::vector<std::array<std::size_t, 3>>> ear_clip(std::span<const glm::vec2> polygon);

} // namespace corvane::three_d
