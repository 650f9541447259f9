#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::bench {

/// 1280 × 720: bevelled text and a pill over a backdrop plane, under a spot light that casts mapped shadows.
document::Project three_d_bench_scene();

/// How the cubes of `cube_grid_scene` are held: as the primitives of one mesh, or as meshes of one primitive each.
enum class CubeMeshes { one_mesh, mesh_each };

/// 1920 × 1080: `count` cubes in a grid, each an entity of its own, lit by one directional light.
document::Project cube_grid_scene(std::size_t count, CubeMeshes meshes);

/// The entity that carries the pill, for scenes that change its material.
document::EntityID three_d_bench_pill();

} // namespace corvane::bench
