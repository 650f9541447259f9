#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;

/// Cross-product slack of the inside tests, so that points on an edge still count.
constexpr float edge_slack = 0.001f;

float cross_2d(Position a, Position b) { return a.x * b.y - a.y * b.x; }
Position minus(Position a, Position b) { return {a.x - b.x, a.y - b.y}; }

Vector3 rotate_x(Vector3 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vector3 rotate_y(Vector3 v, float b) {
    const float c = std::cos(b), s = std::sin(b);
    return {c * v.x + s * v.z, v.y, c * v.z - s * v.x};
}

const MeshPrimitive3d* mesh_primitive(const Project& project, const Entity3d& state) {
    const auto* mesh = std::get_if<MeshGeometry3d>(&state.geometry);
    if (!mesh) return nullptr;
    const auto asset = std::ranges::find(project.meshes_3d, mesh->asset, &WireMesh::id);
    if (asset == project.meshes_3d.end() || mesh->primitive >= asset->primitives->size()) return nullptr;
    return &(*asset->primitives)[mesh->primitive];
}

bool inside_triangle(Position a, Position b, Position c, Position q) {
    const float e0 = cross_2d(minus(b, a), minus(q, a));
    const float e1 = cross_2d(minus(c, b), minus(q, b));
    const float e2 = cross_2d(minus(a, c), minus(q, c));
    return (e0 >= -edge_slack && e1 >= -edge_slack && e2 >= -edge_slack) ||
           (e0 <= edge_slack && e1 <= edge_slack && e2 <= edge_slack);
}

/// Each vertex of the mesh is projected once, however many triangles share it.
std::vector<std::optional<Position>> project_mesh_vertices(const Project& project, const Entity& entity,
                                                           const Entity3d& state, const MeshPrimitive3d& primitive) {
    std::vector<std::optional<Position>> points;
    points.reserve(primitive.vertices.size());
    for (const MeshVertex3d& vertex : primitive.vertices)
        points.push_back(project_point_3d(project, mesh_vertex_to_project(entity, state, vertex.position)));
    return points;
}

std::optional<std::vector<Position>> hull_of_projected(const std::vector<std::optional<Position>>& points) {
    std::vector<Position> kept;
    for (const auto& point : points)
        if (point) kept.push_back(*point);
    return convex_hull_points(std::move(kept));
}

bool mesh_contains_point(const MeshPrimitive3d& primitive, const std::vector<std::optional<Position>>& points,
                         Position q) {
    const auto& indices = primitive.indices;
    const auto point = [&](std::uint32_t index) {
        return index < points.size() ? points[index] : std::optional<Position>{};
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = point(indices[i]), b = point(indices[i + 1]), c = point(indices[i + 2]);
        if (a && b && c && inside_triangle(*a, *b, *c, q)) return true;
    }
    return false;
}

std::optional<std::vector<Position>> box_outline(const Project& project, const Entity& entity, const Entity3d& state) {
    const auto corners = entity_box_corners_3d(entity, state);
    if (!corners) return std::nullopt;
    std::vector<Position> points;
    for (const Vector3& corner : *corners)
        if (auto p = project_point_3d(project, corner)) points.push_back(*p);
    return convex_hull_points(std::move(points));
}

} // namespace

std::optional<Position> project_point_3d(const Project& project, Vector3 point) {
    const Camera3d& camera = project.camera_3d;
    Vector3 forward = camera.target - camera.position;
    const float distance = length(forward);
    if (!usable_length(distance)) return std::nullopt;
    forward = forward / distance;
    Vector3 right{-forward.z, 0, forward.x};
    if (!usable_length(length(right))) {
        right = {0, forward.z, -forward.y};
        if (!usable_length(length(right))) return std::nullopt;
    }
    right = right / length(right);
    Vector3 down = cross(right, forward);
    if (!usable_length(length(down))) return std::nullopt;
    down = down / length(down);
    const Vector3 v = point - camera.position;
    const float depth = dot(v, forward);
    if (!(depth >= camera.near && depth <= camera.far)) return std::nullopt;
    const float w = project.frame.max.x - project.frame.min.x, h = project.frame.max.y - project.frame.min.y;
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    const float focal = (h * 0.5f) / std::tan(to_radians(camera.field_of_view_degrees) * 0.5f);
    return Position{w * 0.5f + dot(v, right) * focal / depth, h * 0.5f + dot(v, down) * focal / depth};
}

std::optional<std::vector<Position>> convex_hull_points(std::vector<Position> points) {
    std::erase_if(points, [](Position p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    if (points.size() < 2) return std::nullopt;
    std::ranges::sort(points, [](Position a, Position b) {
        if (a.x != b.x) return a.x < b.x;
        return a.y < b.y;
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return std::nullopt;
    const auto chain = [](auto first, auto last) {
        std::vector<Position> out;
        for (auto it = first; it != last; ++it) {
            while (out.size() >= 2 &&
                   cross_2d(minus(out.back(), out[out.size() - 2]), minus(*it, out[out.size() - 2])) <= 0)
                out.pop_back();
            out.push_back(*it);
        }
        return out;
    };
    std::vector<Position> lower = chain(points.begin(), points.end());
    std::vector<Position> upper = chain(points.rbegin(), points.rend());
    lower.pop_back();
    upper.pop_back();
    lower.insert(lower.end(), upper.begin(), upper.end());
    if (lower.size() < 3) return std::nullopt;
    return lower;
}

const Entity3d* projected_3d_state(const Project& project, EntityID id) {
    if (!project.camera_3d.enabled) return nullptr;
    return project.entities_3d.find(id);
}

Vector3 mesh_vertex_to_project(const Entity& entity, const Entity3d& state, Vector3 vertex) {
    const Transform& t = entity.transform;
    const float sx = t.scale * t.scale_x, sy = t.scale * t.scale_y;
    const float depth_scale = (std::abs(sx) + std::abs(sy)) * 0.5f;
    Vector3 v{sx * vertex.x, sy * vertex.y, depth_scale * vertex.z};
    v = rotate_y(rotate_x(v, to_radians(state.rotation_x)), to_radians(state.rotation_y));
    const float c = std::cos(t.rotation), s = std::sin(t.rotation);
    return {c * v.x - s * v.y + t.position.x, s * v.x + c * v.y + t.position.y, v.z + state.position_z};
}

std::optional<std::array<Vector3, 8>> entity_box_corners_3d(const Entity& entity, const Entity3d& state) {
    const LocalBox box = entity_content_box(entity);
    const float w = box.width(), h = box.height();
    if (!(w > degenerate_length) || !(h > degenerate_length)) return std::nullopt;
    const Position corners[4]{transform_local_point(entity.transform, box.min),
                              transform_local_point(entity.transform, {box.max.x, box.min.y}),
                              transform_local_point(entity.transform, box.max),
                              transform_local_point(entity.transform, {box.min.x, box.max.y})};
    const Position centre =
        transform_local_point(entity.transform, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2});
    float front = 0, back = -std::max(state.extrusion_depth, 0.0f);
    if (std::holds_alternative<SphereGeometry3d>(state.geometry)) {
        const float e = std::max({state.extrusion_depth, w, h}) * 0.5f;
        front = e, back = -e;
    }
    std::array<Vector3, 8> out;
    for (int face = 0; face < 2; ++face)
        for (int i = 0; i < 4; ++i) {
            Vector3 v{corners[i].x - centre.x, corners[i].y - centre.y, face == 0 ? front : back};
            v = rotate_y(rotate_x(v, to_radians(state.rotation_x)), to_radians(state.rotation_y));
            out[face * 4 + i] = {centre.x + v.x, centre.y + v.y, state.position_z + v.z};
        }
    return out;
}

std::optional<std::vector<Position>> project_3d_entity_outline(EntityID id, const Entity& entity,
                                                               const Project& project) {
    const Entity3d* state = projected_3d_state(project, id);
    if (!state) return std::nullopt;
    if (!std::holds_alternative<MeshGeometry3d>(state->geometry)) return box_outline(project, entity, *state);
    const MeshPrimitive3d* primitive = mesh_primitive(project, *state);
    if (!primitive) return std::nullopt;
    return hull_of_projected(project_mesh_vertices(project, entity, *state, *primitive));
}

ProjectedEntity project_3d_entity(EntityID id, const Entity& entity, const Project& project) {
    ProjectedEntity projected;
    const Entity3d* state = projected_3d_state(project, id);
    if (!state) return projected;
    if (!std::holds_alternative<MeshGeometry3d>(state->geometry)) {
        projected.outline = box_outline(project, entity, *state);
    } else if (const MeshPrimitive3d* primitive = mesh_primitive(project, *state)) {
        projected.mesh_points = project_mesh_vertices(project, entity, *state, *primitive);
        projected.outline = hull_of_projected(projected.mesh_points);
    }
    return projected;
}

bool entity_3d_contains_point(const ProjectedEntity& projected, const Entity3d& state, const Project& project,
                              Position q) {
    if (std::holds_alternative<MeshGeometry3d>(state.geometry)) {
        const MeshPrimitive3d* primitive = mesh_primitive(project, state);
        return primitive && primitive->indices.size() >= 3 && mesh_contains_point(*primitive, projected.mesh_points, q);
    }
    const auto& outline = projected.outline;
    if (!outline) return false;
    for (std::size_t i = 0; i < outline->size(); ++i) {
        const Position a = (*outline)[i], b = (*outline)[(i + 1) % outline->size()];
        if (cross_2d(minus(b, a), minus(q, a)) < -edge_slack) return false;
    }
    return true;
}

} // namespace corvane::editor_canvas
