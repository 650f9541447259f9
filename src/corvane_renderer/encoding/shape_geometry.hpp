#pragma once

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_vector/scene.hpp"

// The outlines, paints and strokes of document shapes, in the shapes' own units.

namespace corvane::renderer {

/// From the origin to the size, in either direction, with the corner radius brought within the sides.
BezierPath rectangle_path(const document::RectangleGeometry& rectangle);
BezierPath ellipse_path(const document::EllipseGeometry& ellipse);
BezierPath polygon_path(const document::PolygonGeometry& polygon);

/// Gradient stops are faded by the fill's colour.
vector::Paint fill_paint(const document::WireFill& fill);
vector::StrokeStyle stroke_style(const document::WireStroke& stroke, double factor);
/// An open outline is always stroked on its centre line.
void stroke_with_alignment(vector::SceneBuilder& scene, const document::WireStroke& stroke, bool closed,
                           const Affine& transform, const vector::Shape& outline);
/// Strokes the first `fraction` of the path's whole length.
void stroke_reveal(vector::SceneBuilder& scene, const document::WireStroke& stroke, bool closed,
                   const Affine& transform, const BezierPath& path, float fraction);

} // namespace corvane::renderer

namespace corvane::renderer {
/// As `rectangle_path`, but a negative radius counts by its size, as clips and masks have it.
BezierPath clip_rectangle_path(const document::RectangleGeometry& rectangle);
} // namespace corvane::renderer
