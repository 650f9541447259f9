#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_canvas/picking/placement_cache.hpp"
#include "corvane_editor_canvas/space_3d/projection_cache.hpp"

#include <functional>

#include <optional>
#include <utility>
#include <vector>

// Which entity lies under a canvas point. Points are in canvas units; tolerances come from screen points divided by
// the zoom.

namespace corvane::editor_canvas {

inline constexpr float entity_pick_tolerance = 4; ///< Screen points.

using EntityHit = std::pair<document::ProjectID, document::EntityID>;

/// The entity painted topmost under `point`, trying projects from the last one down. Only a project whose frame
/// holds the point (edges included) can answer; hidden entities never do; locked ones do.
std::optional<EntityHit> hit_test_entity_at_point(float zoom, const document::ProjectMap& projects,
                                                  document::Position point);
/// A number that changes whenever the project does; none keeps nothing of it.
using ProjectGenerationOf = std::function<std::optional<std::uint64_t>(document::ProjectID)>;
/// The same walk over placements and 3D projections kept by project generation.
std::optional<EntityHit> hit_test_entity_at_point(float zoom, const document::ProjectMap& projects,
                                                  document::Position point, PlacementCache& placements,
                                                  ProjectionCache& projections,
                                                  const ProjectGenerationOf& generation_of);

/// `entity` carries its world transform; (x, y) is relative to the frame's top-left corner. Images, texts,
/// rectangles and polygons are hit inside their box without tolerance; other shapes by their outline or fill.
bool entity_contains_point(const document::Entity& entity, float x, float y, float tolerance);

/// In the shape's own units. Outlines are hit within `tolerance`; the fill by the nonzero rule over all closed
/// subpaths.
bool path_hit_test(const std::vector<document::PathSubpath>& subpaths, bool filled, float x, float y, float tolerance);

/// Appends points of the cubic after `start` until each piece lies within `tolerance` of its chord.
void flatten_cubic_segment(std::vector<document::Position>& polyline, document::Position start,
                           document::Position control1, document::Position control2, document::Position end,
                           float tolerance, int depth = 0);

/// The canvas tolerance for a number of screen points.
float canvas_tolerance(float screen_points, float zoom);

} // namespace corvane::editor_canvas
