#pragma once

#include "corvane_three_d/three_d_frame.hpp"

#include <glm/geometric.hpp>

#include <span>
#include <vector>

namespace corvane::three_d {

/// The side a triangle shows to the viewer it faces: it runs counter-clockwise on screen, with y down.
inline glm::vec3 face_normal(std::span<const VertexInput> vertices, std::span<const std::uint32_t> indices,
                             std::size_t t) {
    const glm::vec3 a = vertices[indices[t]].position;
    return glm::cross(vertices[indices[t + 2]].position - a, vertices[indices[t + 1]].position - a);
}

inline glm::vec3 centre_of(std::span<const VertexInput> vertices) {
    glm::vec3 min{1e30f}, max{-1e30f};
    for (const VertexInput& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
    return (min + max) * 0.5f;
}

/// Triangles of a convex solid that face its centre, or whose corner normals disagree with their winding.
inline std::size_t inward_triangles(std::span<const VertexInput> vertices, std::span<const std::uint32_t> indices) {
    const glm::vec3 centre = centre_of(vertices);
    std::size_t inward = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 n = face_normal(vertices, indices, t);
        if (glm::length(n) < 1e-6f) continue;
        const glm::vec3 middle =
            (vertices[indices[t]].position + vertices[indices[t + 1]].position + vertices[indices[t + 2]].position) /
            3.0f;
        bool wrong = glm::dot(n, middle - centre) < -1e-3f * glm::length(n);
        for (std::size_t k = 0; k < 3; ++k) wrong = wrong || glm::dot(vertices[indices[t + k]].normal, n) < 0;
        if (wrong) ++inward;
    }
    return inward;
}

} // namespace corvane::three_d
