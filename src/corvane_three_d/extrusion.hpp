#pragma once

#include "corvane_three_d/contours.hpp"
#include "corvane_three_d/entity_transform.hpp"
#include "corvane_three_d/primitive_geometry.hpp"

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace corvane::three_d {

/// Where extruded geometry goes and how it is placed.
struct ExtrusionTarget {
    GeometryOutput out;
    const EntityTransform& transform;
    const SurfaceAttributes& attributes;
};

struct ExtrusionShape {
    float depth = 0; ///< 0 makes a flat face.
    float bevel_width = 0;
    int bevel_segments = 3;
};

/// A ring of points placed at one depth, with a normal per point.
struct Ring {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> normals;
};

/// The outward normal of the wall at each point between rings `a` and `b` of one contour.
std::vector<glm::vec3> compute_side_normals(std::span<const glm::vec3> a, std::span<const glm::vec3> b, bool mirrored);
/// A smooth strip of two triangles per contour edge; nothing unless both rings have the same length above 2.
void emit_side_walls(ExtrusionTarget target, const Ring& a, const Ring& b);

/// A shape's outline as a solid: front cap, rounded bevel, walls, back bevel and back cap. Nothing for a
/// degenerate outline.
void extrude_shape(ExtrusionTarget target, Contour contour, const ExtrusionShape& shape);

/// The contours of one glyph cluster as a solid. False when the bevel had to be dropped.
bool extrude_text_cluster(ExtrusionTarget target, std::vector<Contour> contours, const ExtrusionShape& shape);

} // namespace corvane::three_d
