#include "corvane_three_d/primitive_geometry.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_three_d/light_view.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace corvane::three_d {
namespace {

constexpr float pi = 3.1415927f;
constexpr std::size_t max_subdivision_indices = 750'000;
constexpr std::size_t max_subdivision_elements = 1'000'000;
constexpr float min_box_extent = 1e-4f;
constexpr float min_uv_determinant = 1e-6f;
constexpr float min_caster_radius = 0.001f;

glm::vec3 to_glm(const document::Vector3& v) { return {v.x, v.y, v.z}; }

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};
    void add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
};

Bounds bounds_of(const std::vector<VertexInput>& vertices, std::size_t first, std::size_t end) {
    Bounds bounds;
    for (std::size_t i = first; i < end; ++i) bounds.add(vertices[i].position);
    return bounds;
}

std::uint32_t next_index(const std::vector<VertexInput>& vertices) {
    invariant(vertices.size() < std::numeric_limits<std::uint32_t>::max(), "a frame's vertices fit u32 indices");
    return static_cast<std::uint32_t>(vertices.size());
}

} // namespace

void turn_to_front_face_winding(std::vector<std::uint32_t>& indices, std::size_t first) {
    for (std::size_t t = first; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
}

void push_flat_triangle(GeometryOutput out, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                        const SurfaceAttributes& attributes) {
    const glm::vec3 normal = normalize_or(glm::cross(b - a, c - a), {0, 0, 1});
    const std::uint32_t first = next_index(out.vertices);
    for (const glm::vec3& corner : {a, b, c}) out.vertices.push_back(make_vertex(attributes, corner, normal));
    out.indices.insert(out.indices.end(), {first, first + 1, first + 2});
}

void build_sphere(GeometryOutput out, const EntityTransform& transform, float width, float height, float depth,
                  const SurfaceAttributes& attributes) {
    const float depth_radius = std::max(depth, std::min(width, height)) / 2;
    const glm::vec3 center = transform.place({width / 2, height / 2}, 0);
    const auto point = [&](float polar, float azimuth) {
        const glm::vec2 local{width / 2 * (1 + std::sin(polar) * std::cos(azimuth)),
                              height / 2 * (1 + std::cos(polar))};
        return transform.place(local, depth_radius * std::sin(polar) * std::sin(azimuth));
    };
    const bool mirrored = transform.mirrors();
    const auto emit = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        if (mirrored) std::swap(b, c);
        const std::uint32_t first = next_index(out.vertices);
        for (const glm::vec3& corner : {a, b, c}) {
            out.vertices.push_back(make_vertex(attributes, corner, normalize_or(corner - center, {0, 0, 1})));
        }
        out.indices.insert(out.indices.end(), {first, first + 1, first + 2});
    };
    constexpr int triangles = sphere_segments * (2 * sphere_bands - 2);
    out.vertices.reserve(out.vertices.size() + 3 * triangles);
    out.indices.reserve(out.indices.size() + 3 * triangles);
    for (int k = 1; k <= sphere_bands; ++k) {
        const float polar0 = static_cast<float>(k - 1) * pi / sphere_bands;
        const float polar1 = static_cast<float>(k) * pi / sphere_bands;
        for (int j = 0; j < sphere_segments; ++j) {
            const float azimuth0 = static_cast<float>(j) * 2 * pi / sphere_segments;
            const float azimuth1 = static_cast<float>(j + 1) * 2 * pi / sphere_segments;
            // Outward: the polar step follows the azimuthal one.
            if (k != 1) emit(point(polar0, azimuth0), point(polar0, azimuth1), point(polar1, azimuth0));
            if (k != sphere_bands) emit(point(polar0, azimuth1), point(polar1, azimuth1), point(polar1, azimuth0));
        }
    }
}

void subdivide_mesh(MeshWork& mesh, int levels) {
    for (int level = 0; level < levels; ++level) {
        if (mesh.indices.size() > max_subdivision_indices ||
            mesh.indices.size() + mesh.vertices.size() > max_subdivision_elements)
            return;
        std::unordered_map<std::uint64_t, std::uint32_t> midpoints;
        const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
            const auto [slot, inserted] = midpoints.try_emplace(key, 0);
            if (!inserted) return slot->second;
            const document::MeshVertex3d& va = mesh.vertices[a];
            const document::MeshVertex3d& vb = mesh.vertices[b];
            document::MeshVertex3d m;
            m.position = {(va.position.x + vb.position.x) / 2, (va.position.y + vb.position.y) / 2,
                          (va.position.z + vb.position.z) / 2};
            const glm::vec3 normal = normalize_or(to_glm(va.normal) + to_glm(vb.normal), {0, 0, 1});
            m.normal = {normal.x, normal.y, normal.z};
            m.uv = {(va.uv[0] + vb.uv[0]) / 2, (va.uv[1] + vb.uv[1]) / 2};
            const glm::vec3 tangent = normalize_or(
                glm::vec3{va.tangent[0] + vb.tangent[0], va.tangent[1] + vb.tangent[1], va.tangent[2] + vb.tangent[2]},
                {1, 0, 0});
            m.tangent = {tangent.x, tangent.y, tangent.z, va.tangent[3] + vb.tangent[3] < 0 ? -1.0f : 1.0f};
            slot->second = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back(m);
            return slot->second;
        };
        std::vector<std::uint32_t> refined;
        const std::size_t whole = mesh.indices.size() / 3 * 3;
        refined.reserve(whole * 4);
        for (std::size_t t = 0; t < whole; t += 3) {
            const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            const std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            refined.insert(refined.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        mesh.indices = std::move(refined);
    }
}

void smooth_mesh_normals(MeshWork& mesh) {
    std::vector<glm::vec3> sums(mesh.vertices.size(), glm::vec3{0.0f});
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 pa = to_glm(mesh.vertices[a].position);
        // Meshes arrive wound as the frame's front faces, whose (c − a) × (b − a) points out of the surface.
        const glm::vec3 face =
            glm::cross(to_glm(mesh.vertices[c].position) - pa, to_glm(mesh.vertices[b].position) - pa);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3 normal = normalize_or(sums[i], to_glm(mesh.vertices[i].normal));
        mesh.vertices[i].normal = {normal.x, normal.y, normal.z};
    }
}

void build_mesh(GeometryOutput out, const EntityTransform& transform, const document::MeshPrimitive3d& primitive,
                int subdivision_level, bool smooth_normals, const SurfaceAttributes& attributes) {
    MeshWork mesh{primitive.vertices, primitive.indices};
    subdivide_mesh(mesh, subdivision_level);
    if (smooth_normals) smooth_mesh_normals(mesh);
    const std::uint32_t first = next_index(out.vertices);
    // A mirroring placement turns the surface inside out unless its winding and bitangents turn with it.
    const bool mirrored = transform.mirrors();
    out.vertices.reserve(out.vertices.size() + mesh.vertices.size());
    for (const document::MeshVertex3d& source : mesh.vertices) {
        VertexInput v = make_vertex(attributes, transform.place_mesh(to_glm(source.position)),
                                    transform.mesh_normal(to_glm(source.normal), {0, 0, 1}));
        v.uv = {source.uv[0], source.uv[1]};
        const glm::vec3 tangent =
            transform.mesh_direction({source.tangent[0], source.tangent[1], source.tangent[2]}, {1, 0, 0});
        v.tangent = {tangent, mirrored ? -source.tangent[3] : source.tangent[3]};
        out.vertices.push_back(v);
    }
    const std::size_t first_index = out.indices.size();
    out.indices.reserve(out.indices.size() + mesh.indices.size());
    for (const std::uint32_t index : mesh.indices) out.indices.push_back(first + index);
    if (mirrored) turn_to_front_face_winding(out.indices, first_index);
}

void apply_box_uvs_and_tangents(std::vector<VertexInput>& vertices, std::size_t first, std::size_t end,
                                std::span<const std::uint32_t> indices) {
    if (first >= end) return;
    const Bounds bounds = bounds_of(vertices, first, end);
    const glm::vec3 extent = glm::max(bounds.max - bounds.min, glm::vec3{min_box_extent});
    for (std::size_t i = first; i < end; ++i) {
        VertexInput& v = vertices[i];
        const glm::vec3 n = glm::abs(v.normal);
        const glm::vec3 p = (v.position - bounds.min) / extent;
        if (n.z >= n.x && n.z >= n.y) {
            v.uv = {p.x, p.y};
        } else if (n.x >= n.y) {
            v.uv = {p.z, p.y};
        } else {
            v.uv = {p.x, p.z};
        }
    }
    std::vector<glm::vec3> sums(end - first, glm::vec3{0.0f});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        const auto inside = [&](std::uint32_t index) { return index >= first && index < end; };
        if (!inside(ia) || !inside(ib) || !inside(ic)) continue;
        const VertexInput &a = vertices[ia], &b = vertices[ib], &c = vertices[ic];
        const glm::vec2 du1 = b.uv - a.uv, du2 = c.uv - a.uv;
        const float det = du1.x * du2.y - du1.y * du2.x;
        if (std::abs(det) <= min_uv_determinant) continue;
        const glm::vec3 tangent = ((b.position - a.position) * du2.y - (c.position - a.position) * du1.y) / det;
        sums[ia - first] += tangent;
        sums[ib - first] += tangent;
        sums[ic - first] += tangent;
    }
    for (std::size_t i = first; i < end; ++i) {
        VertexInput& v = vertices[i];
        const glm::vec3 n = v.normal;
        const glm::vec3 sum = sums[i - first];
        glm::vec3 t = normalize_or(sum - n * glm::dot(n, sum), {0, 0, 0});
        if (t == glm::vec3{0.0f}) {
            const glm::vec3 up = std::abs(n.y) < 0.9f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0};
            t = normalize_or(glm::cross(up, n), {1, 0, 0});
        }
        v.tangent = {t, 1};
    }
}

void register_shadow_caster(std::vector<VertexInput>& vertices, std::size_t first, std::size_t end,
                            std::span<const std::uint32_t> indices, std::vector<ShadowCaster>& casters,
                            std::vector<ShadowTriangle>& triangles) {
    if (first >= end || casters.size() >= max_shadow_casters || triangles.size() >= max_shadow_triangles) return;
    const glm::vec3 center = bounds_of(vertices, first, end).center();
    float radius = 0;
    for (std::size_t i = first; i < end; ++i) radius = std::max(radius, glm::distance(vertices[i].position, center));
    const auto caster_index = static_cast<float>(casters.size());
    for (std::size_t i = first; i < end; ++i) vertices[i].shadow.x = caster_index;
    const auto first_triangle = static_cast<std::uint32_t>(triangles.size());
    for (std::size_t t = 0; t + 2 < indices.size() && triangles.size() < max_shadow_triangles; t += 3) {
        const auto corner = [&](std::uint32_t index) {
            invariant(index < vertices.size(), "a shadow caster's indices name the frame's vertices");
            return glm::vec4{vertices[index].position, cast_opacity(vertices[index])};
        };
        triangles.push_back({corner(indices[t]), corner(indices[t + 1]), corner(indices[t + 2])});
    }
    const auto count = static_cast<std::uint32_t>(triangles.size()) - first_triangle;
    if (count > 0) casters.push_back({{center, std::max(radius, min_caster_radius)}, {first_triangle, count, 0, 0}});
}

} // namespace corvane::three_d
