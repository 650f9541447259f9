#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/entity.hpp"

// The inspector's edits of a shape's geometry, fill and border, an image's size and opacity, and a media track's
// playback. Slider drags merge into one undo step until the panel commits.

namespace corvane::editor {

/// The widest border that suits the geometry, within 0.1..200.
float border_width_limit(const document::ShapeGeometry& geometry);

/// The box that gradients are laid across.
document::Frame geometry_local_bounds(const document::ShapeGeometry& geometry);

void handle(const intent::SetShapeGeometryProperties& intent, EditContext& edit);
void handle(const intent::SetShapeAppearanceProperties& intent, EditContext& edit);
void handle(const intent::SetShapeFillPaint& intent, EditContext& edit);
void handle(const intent::SetImageProperties& intent, EditContext& edit);
void handle(const intent::SetMediaTrackProperties& intent, EditContext& edit);
void handle(const intent::ReplaceMedia& intent, EditContext& edit);
void handle(const intent::ReplaceImage& intent, EditContext& edit);

} // namespace corvane::editor
