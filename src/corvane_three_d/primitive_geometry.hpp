#pragma once

#include "corvane_document/media/mesh_asset.hpp"
#include "corvane_three_d/entity_transform.hpp"
#include "corvane_three_d/surface_attributes.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The generators wind triangles so that (b − a) × (c − a) points out of the surface, in world space, and take
// flat normals from that product. The frame holds them the other way round (`turn_to_front_face_winding`).

namespace corvane::three_d {

/// Where the generators append: the frame's own lists.
struct GeometryOutput {
    std::vector<VertexInput>& vertices;
    std::vector<std::uint32_t>& indices;
};

/// Reverses every triangle of `indices` from `first` on: in a world whose y points down, a surface seen from the
/// side its normal faces then runs counter-clockwise on screen, as the GPU's pipelines take front faces.
void turn_to_front_face_winding(std::vector<std::uint32_t>& indices, std::size_t first = 0);

/// Three fresh vertices with the face normal ((0, 0, 1) when degenerate), uv (0, 0) and tangent (1, 0, 0, 1).
void push_flat_triangle(GeometryOutput out, glm::vec3 a, glm::vec3 b, glm::vec3 c, const SurfaceAttributes& attributes);

inline constexpr int sphere_bands = 24;
inline constexpr int sphere_segments = 36;

/// The ellipsoid of a `width` × `height` ellipse whose depth radius is max(depth, min(width, height)) / 2;
/// `transform` pivots about the box centre. 1,656 triangles, non-indexed.
void build_sphere(GeometryOutput out, const EntityTransform& transform, float width, float height, float depth,
                  const SurfaceAttributes& attributes);

/// Working geometry of a mesh before it is placed.
struct MeshWork {
    std::vector<document::MeshVertex3d> vertices;
    std::vector<std::uint32_t> indices;
};

/// Splits every triangle in four, `levels` times, while the mesh stays within the subdivision limits.
void subdivide_mesh(MeshWork& mesh, int levels);
/// Area-weighted vertex normals; a vertex whose sum vanishes keeps its own.
void smooth_mesh_normals(MeshWork& mesh);
/// Subdivides, smooths and places one mesh primitive, keeping its shared vertices.
void build_mesh(GeometryOutput out, const EntityTransform& transform, const document::MeshPrimitive3d& primitive,
                int subdivision_level, bool smooth_normals, const SurfaceAttributes& attributes);

/// Rewrites uv and tangents of vertices [first, end) by projecting along each vertex's dominant normal axis.
void apply_box_uvs_and_tangents(std::vector<VertexInput>& vertices, std::size_t first, std::size_t end,
                                std::span<const std::uint32_t> indices);

/// Registers vertices [first, end) and their triangles as one caster of ray-traced shadows, within the limits.
void register_shadow_caster(std::vector<VertexInput>& vertices, std::size_t first, std::size_t end,
                            std::span<const std::uint32_t> indices, std::vector<ShadowCaster>& casters,
                            std::vector<ShadowTriangle>& triangles);

} // namespace corvane::three_d
