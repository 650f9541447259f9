#include "corvane_three_d/path_traced_triangles.hpp"

#include "corvane_three_d/surface_attributes.hpp"

namespace corvane::three_d {
namespace {

PathTracedVertex traced(const VertexInput& v) {
    return {v.position, v.normal,    v.color,     v.material.x, v.material.y,   v.material.z > 0.5f,
            v.emissive, v.optical.x, v.optical.y, v.optical.z,  cast_opacity(v)};
}

} // namespace

std::optional<PathTracedTriangle> PathTracedTriangles::next() {
    const auto& indices = frame_.indices;
    const auto& vertices = frame_.vertices;
    while (cursor_ + 3 <= indices.size()) {
        const std::uint32_t a = indices[cursor_], b = indices[cursor_ + 1], c = indices[cursor_ + 2];
        cursor_ += 3;
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        if (vertices[a].material.w > 0.5f) continue;
        return PathTracedTriangle{{traced(vertices[a]), traced(vertices[b]), traced(vertices[c])}};
    }
    cursor_ = indices.size();
    return std::nullopt;
}

} // namespace corvane::three_d
