#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"

#include <array>
#include <optional>

// Where an entity lies once placed. Each takes an entity whose transform has been replaced by its world transform.

namespace corvane::editor_canvas {

/// Top-left, top-right, bottom-right, bottom-left of the content box.
using Quad = std::array<document::Position, 4>;

/// A shape's local bounds; (0, 0) to the display size of an image or text, or the empty box at the origin when
/// either side is not positive.
LocalBox entity_content_box(const document::Entity& entity);

/// A local point scaled, turned and moved by `transform`, in the space the transform is given in.
document::Position transform_local_point(const document::Transform& transform, document::Position local);

/// The content box's corners on screen: through the project's camera for a 3D entity it shows, else placed in 2D.
Quad entity_screen_quad(document::EntityID id, const document::Entity& entity, const document::Project& project,
                        const CanvasView& view, document::Position canvas_centre);

/// The content box of a 3D entity (not a mesh) tilted and projected through the enabled camera, in project space;
/// none when a corner does not project.
std::optional<Quad> entity_projected_bounds(document::EntityID id, const document::Entity& entity,
                                            const document::Project& project);

/// Around every visible entity at or below `node`, on screen; none when no entity is placed there.
std::optional<ScreenRect> selection_screen_bounds(const document::Project& project, document::HierarchyNode node,
                                                  const CanvasView& view, document::Position canvas_centre);

/// The axis-aligned box of the placed content box in project space. An empty box still gives its placed origin.
LocalBox entity_rotated_bounds(const document::Entity& entity);

/// A corner of the content box tilted about `centre` by the entity's 3D angles, at its depth.
document::Vector3 entity_corner_3d(const document::Entity& entity, const document::Entity3d& state,
                                   document::Position centre, document::Position local_corner);

} // namespace corvane::editor_canvas
