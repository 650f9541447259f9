#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::document {

// Boxes around geometry. Points that are not finite are left out, and what has no point has no box.

using Bounds = Frame;

/// Includes the handles, so it can be larger than the curve.
std::optional<Bounds> path_control_bounds(const PathGeometry& path);
std::optional<Bounds> shape_local_bounds(const ShapeGeometry& geometry);
/// Before the entity's own transform.
std::optional<Bounds> entity_local_bounds(const Entity& entity);
/// Around the group's children, hidden ones too, before the group's own transform.
std::optional<Bounds> group_content_bounds(const Project& project, GroupID group);

/// The box around the four corners once they are placed by `transform`.
std::optional<Bounds> transform_bounds(const Bounds& bounds, const Transform& transform);
std::optional<Bounds> unite_bounds(const std::optional<Bounds>& a, const std::optional<Bounds>& b);

/// Where a local point lies relative to the transform's position.
Position scale_and_rotate(const Transform& transform, Position point);
Position anchor_point(const Bounds& bounds, ClipAnchor anchor);

} // namespace corvane::document
