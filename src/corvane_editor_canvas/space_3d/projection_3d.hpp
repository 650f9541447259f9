#pragma once

#include "corvane_document/project/project.hpp"

#include <array>
#include <optional>
#include <vector>

// The canvas's view of a project's 3D content: where its camera puts a 3D point on the frame, the convex outline of
// a 3D entity, and whether a point of the frame lies on one. Project space: x right, y down, z towards the viewer,
// origin at the frame's top-left corner. Projected points are relative to that corner too.

namespace corvane::editor_canvas {

/// Through the project's camera, whose view fills the frame; none behind, before `near` or past `far`.
std::optional<document::Position> project_point_3d(const document::Project& project, document::Vector3 point);

/// The convex hull by the monotone chain; none for fewer than three distinct finite points.
std::optional<std::vector<document::Position>> convex_hull_points(std::vector<document::Position> points);

/// `entity` carries its world transform. None without an enabled camera, without a 3D state, or when nothing of the
/// entity projects.
std::optional<std::vector<document::Position>>
project_3d_entity_outline(document::EntityID id, const document::Entity& entity, const document::Project& project);

/// One 3D entity as its project's camera shows it, in frame-relative points.
struct ProjectedEntity {
    std::optional<std::vector<document::Position>> outline; ///< Convex; none when nothing of it projects.
    /// A mesh's vertices by index, none for those that do not project; empty for other geometry.
    std::vector<std::optional<document::Position>> mesh_points;
};

/// `entity` carries its world transform. Nothing projects without an enabled camera or a 3D state.
ProjectedEntity project_3d_entity(document::EntityID id, const document::Entity& entity,
                                  const document::Project& project);

/// Whether the frame point `q` lies on the projected entity: on one of a mesh's triangles, or inside the outline of
/// its box.
bool entity_3d_contains_point(const ProjectedEntity& projected, const document::Entity3d& state,
                              const document::Project& project, document::Position q);

/// The 8 corners of the box a flat entity fills in 3D (front face first); none for an empty content box.
std::optional<std::array<document::Vector3, 8>> entity_box_corners_3d(const document::Entity& entity,
                                                                      const document::Entity3d& state);

/// A mesh vertex carried into project space by the entity's transform and 3D angles.
document::Vector3 mesh_vertex_to_project(const document::Entity& entity, const document::Entity3d& state,
                                         document::Vector3 vertex);

/// The 3D state of `id` when the project's camera shows it: an enabled camera and a state in the 3D map.
const document::Entity3d* projected_3d_state(const document::Project& project, document::EntityID id);

} // namespace corvane::editor_canvas
