#include "corvane_editor_canvas/space_3d/gizmo_geometry.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::SpatialGizmoMode;

constexpr float axis_length = 58, probe_length = 100, ring_radius = 72;
constexpr int ring_steps = 40;
constexpr float handle_reach = 7, scale_box = 10;
constexpr Position fallback_directions[3]{{1, 0}, {0, 1}, {0.707f, -0.707f}};

float distance_to_segment(Position p, Position a, Position b) {
    const float dx = b.x - a.x, dy = b.y - a.y, length_squared = dx * dx + dy * dy;
    float t = 0;
    if (length_squared > degenerate_length)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::optional<Position> to_screen(const Project& project, Vector3 point, const CanvasView& view, Position centre) {
    const auto projected = project_point_3d(project, point);
    if (!projected) return std::nullopt;
    return view.to_screen({projected->x + project.frame.min.x, projected->y + project.frame.min.y}, centre);
}

Vector3 rotate_x(Vector3 v, float a) {
    return {v.x, std::cos(a) * v.y - std::sin(a) * v.z, std::sin(a) * v.y + std::cos(a) * v.z};
}
Vector3 rotate_y(Vector3 v, float b) {
    return {std::cos(b) * v.x + std::sin(b) * v.z, v.y, std::cos(b) * v.z - std::sin(b) * v.x};
}
Vector3 rotate_z(Vector3 v, float r) {
    return {std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y, v.z};
}

} // namespace

std::optional<GizmoGeometry> build_gizmo_geometry(const Project& project, Vector3 centre, const GizmoBasis& basis,
                                                  const CanvasView& view, Position canvas_centre) {
    const auto start = to_screen(project, centre, view, canvas_centre);
    if (!start) return std::nullopt;
    const float fallback_units =
        std::max((project.frame.max.y - project.frame.min.y) / 180, 0.1f) / std::max(view.zoom, 0.001f);
    GizmoGeometry geometry;
    for (int i = 0; i < 3; ++i) {
        const Vector3 a = normalised_or(basis[i], identity_basis[i]);
        Position j = fallback_directions[i];
        if (const auto end = to_screen(project, centre + a * probe_length, view, canvas_centre))
            j = {end->x - start->x, end->y - start->y};
        const float k = std::hypot(j.x, j.y);
        const bool usable = k > 3;
        const Position u = usable ? Position{j.x / k, j.y / k} : fallback_directions[i];
        geometry.axes[i] = {*start,
                            {start->x + u.x * axis_length, start->y + u.y * axis_length},
                            u,
                            usable ? probe_length / k : fallback_units,
                            a};
        const Vector3 first = basis[i == 0 ? 1 : 0], second = basis[i == 2 ? 1 : 2];
        for (int k_step = 0; k_step <= ring_steps; ++k_step) {
            const float theta = static_cast<float>(k_step) / ring_steps * 2 * std::numbers::pi_v<float>;
            const Vector3 point = centre + (first * std::cos(theta) + second * std::sin(theta)) * ring_radius;
            if (const auto screen = to_screen(project, point, view, canvas_centre))
                geometry.rings[i].push_back(*screen);
        }
    }
    return geometry;
}

GizmoGeometry build_camera_widget_gizmo(float x, float y, float units_per_pixel) {
    GizmoGeometry geometry;
    constexpr float radii[3]{24, 28, 32};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k <= ring_steps; ++k) {
            const float theta = static_cast<float>(k) / ring_steps * 2 * std::numbers::pi_v<float>;
            geometry.rings[i].push_back({x + radii[i] * std::cos(theta), y + radii[i] * std::sin(theta)});
        }
    const Position start{x, y};
    geometry.axes[0] = {start, {x + axis_length, y}, {1, 0}, units_per_pixel, {1, 0, 0}};
    geometry.axes[1] = {start, {x, y + axis_length}, {0, 1}, units_per_pixel, {0, 1, 0}};
    geometry.axes[2] = {start, {x - 41.006f, y - 41.006f}, {-0.707f, -0.707f}, units_per_pixel, {0, 0, 1}};
    return geometry;
}

GizmoHandle hit_test_gizmo(const GizmoGeometry& geometry, SpatialGizmoMode mode, Position pointer) {
    for (std::uint8_t i = 0; i < 3; ++i) {
        const GizmoAxis& axis = geometry.axes[i];
        switch (mode) {
        case SpatialGizmoMode::Select: return {};
        case SpatialGizmoMode::Translate:
            if (distance_to_segment(pointer, axis.start, axis.end) <= handle_reach)
                return {GizmoHandleKind::Translate, i};
            break;
        case SpatialGizmoMode::Rotate: {
            const auto& ring = geometry.rings[i];
            if (ring.size() < 2) break;
            float best = INFINITY;
            for (std::size_t k = 0; k + 1 < ring.size(); ++k)
                best = std::min(best, distance_to_segment(pointer, ring[k], ring[k + 1]));
            if (best <= handle_reach) return {GizmoHandleKind::Rotate, i};
            break;
        }
        case SpatialGizmoMode::Scale: {
            const bool in_box =
                std::abs(pointer.x - axis.end.x) <= scale_box / 2 && std::abs(pointer.y - axis.end.y) <= scale_box / 2;
            if (in_box || distance_to_segment(pointer, axis.start, axis.end) <= handle_reach)
                return {GizmoHandleKind::Scale, i};
            break;
        }
        }
    }
    return {};
}

GizmoBasis direction_aligned_basis(Vector3 direction, bool local) {
    if (!local) return identity_basis;
    const float n = length(direction);
    const Vector3 f = usable_length(n) ? -direction / n : Vector3{0, 0, 1};
    const Vector3 up = std::abs(f.y) < 0.98f ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
    const Vector3 x = normalised_or(cross(up, f), {1, 0, 0});
    const Vector3 y = normalised_or(cross(f, x), {0, 1, 0});
    return {x, y, f};
}

GizmoBasis light_gizmo_basis(const Light3d& light, bool local) {
    if (light.kind == LightKind3d::Directional || light.kind == LightKind3d::Spot)
        return direction_aligned_basis(light.direction, local);
    return identity_basis;
}

GizmoBasis entity_gizmo_basis(const Transform& transform, const Entity3d& state, bool local) {
    if (!local) return identity_basis;
    GizmoBasis basis;
    for (int i = 0; i < 3; ++i)
        basis[i] = rotate_y(rotate_x(rotate_z(identity_basis[i], transform.rotation), to_radians(state.rotation_x)),
                            to_radians(state.rotation_y));
    return basis;
}

Vector3 entity_gizmo_centre(const Entity& entity, const Entity3d& state) {
    const Transform& t = entity.transform;
    if (std::holds_alternative<MeshGeometry3d>(state.geometry)) return {t.position.x, t.position.y, state.position_z};
    LocalBox box = entity_content_box(entity);
    if (!(box.width() > 0) || !(box.height() > 0)) box = {};
    const Position centre = transform_local_point(t, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2});
    return {centre.x, centre.y, state.position_z};
}

Position camera_widget_position(const ScreenRect& frame) {
    return {std::max(frame.max_x - 84, frame.min_x + 32), frame.min_y + 46};
}

float camera_widget_units_per_pixel(const Frame& frame) { return std::max((frame.max.y - frame.min.y) / 180, 1.0f); }

} // namespace corvane::editor_canvas
