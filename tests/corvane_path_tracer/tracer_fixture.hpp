#pragma once

#include "corvane_path_tracer/path_scene.hpp"

#include <random>

namespace corvane::path_tracer {

inline three_d::PathTracedVertex corner(glm::vec3 position, float alpha = 1) {
    three_d::PathTracedVertex v;
    v.position = position;
    v.normal = {0, 0, 1};
    v.color = {0.8f, 0.8f, 0.8f, alpha};
    v.cast_opacity = alpha;
    v.roughness = 0.5f;
    v.reflectivity = 0.5f;
    v.index_of_refraction = 1.5f;
    return v;
}

/// A square facing +z at depth `z`, as two triangles.
inline void add_square(PathScene& scene, float z, float half, float alpha = 1) {
    const auto at = [&](float x, float y) { return corner({x, y, z}, alpha); };
    scene.triangles.push_back({{at(-half, -half), at(half, -half), at(half, half)}});
    scene.triangles.push_back({{at(-half, -half), at(half, half), at(-half, half)}});
}

inline void build_hierarchy(PathScene& scene) {
    scene.order.resize(scene.triangles.size());
    for (std::uint64_t i = 0; i < scene.order.size(); ++i) scene.order[i] = i;
    scene.nodes.clear();
    build_bvh_node(scene.triangles, scene.order, scene.nodes, 0, scene.order.size());
}

inline PathScene random_scene(std::size_t triangles, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-100, 100), size(-15, 15);
    PathScene scene;
    for (std::size_t i = 0; i < triangles; ++i) {
        const glm::vec3 a{place(random), place(random), place(random)};
        scene.triangles.push_back({{corner(a), corner(a + glm::vec3{size(random), size(random), size(random)}),
                                    corner(a + glm::vec3{size(random), size(random), size(random)})}});
    }
    build_hierarchy(scene);
    return scene;
}

} // namespace corvane::path_tracer
