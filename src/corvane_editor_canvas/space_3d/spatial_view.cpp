#include "corvane_editor_canvas/space_3d/spatial_view.hpp"

#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float max_camera_far = 1000000;
constexpr float pole_limit = 0.995f;
constexpr float orbit_per_point = 0.008f;
constexpr float pan_per_unit = 0.0018f;

bool all_finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool same_point(Vector3 a, Vector3 b) {
    return std::abs(a.x - b.x) <= degenerate_length && std::abs(a.y - b.y) <= degenerate_length &&
           std::abs(a.z - b.z) <= degenerate_length;
}

void bump_generation(CanvasState& state) {
    state.camera_generation = next_camera_generation(state.camera_generation);
    if (state.spatial_view) state.spatial_view->generation = state.camera_generation;
}

bool has_3d_entity(const Project& project) {
    return std::ranges::any_of(project.entities_3d,
                               [&](const auto& entry) { return project.entities.find(entry.first) != nullptr; });
}

} // namespace

std::uint64_t next_camera_generation(std::uint64_t generation) {
    const std::uint64_t next = generation + 1;
    return next == 0 ? 1 : next;
}

bool is_valid_spatial_camera(const Camera3d& camera) {
    return all_finite(camera.position) && all_finite(camera.target) && std::isfinite(camera.field_of_view_degrees) &&
           std::isfinite(camera.near) && std::isfinite(camera.far) && camera.field_of_view_degrees >= 1 &&
           camera.field_of_view_degrees <= 179 && camera.near > 0 && camera.far <= max_camera_far &&
           camera.near < camera.far;
}

bool enter_spatial_view(CanvasState& state, const ProjectMap& projects, ProjectID id, IdSource& ids) {
    const Project* project = projects.find(id);
    if (!project || !has_3d_entity(*project)) return false;
    state.camera_generation = next_camera_generation(state.camera_generation);
    state.gesture.reset();
    state.snap_guides.reset();
    state.selected_marker.reset();
    state.spatial.gizmo_mode = editor_core::SpatialGizmoMode::Translate;
    state.entered_groups.reset();
    Uuid view_id;
    do view_id = ids.next_uuid();
    while (projects.find(ProjectID{view_id}));

    const float w = project->frame.max.x - project->frame.min.x, h = project->frame.max.y - project->frame.min.y;
    const float e = std::max({w, h, 100.0f});
    const Vector3 centre{w / 2, h / 2, 0};
    SpatialView view{.project = id, .view_id = view_id, .generation = state.camera_generation};
    view.camera = Camera3d{.enabled = true,
                           .position = {centre.x + 0.85f * e, centre.y - 0.65f * e, 1.25f * e},
                           .target = centre,
                           .field_of_view_degrees = 50,
                           .near = 0.1f,
                           .far = std::min(std::max(project->camera_3d.far, 8 * e), max_camera_far)};
    view.saved_camera = project->camera_3d;
    view.saved_pan = state.view.pan;
    view.saved_zoom = state.view.zoom;
    state.spatial_view = view;
    return true;
}

bool exit_spatial_view(CanvasState& state) {
    auto view = std::exchange(state.spatial_view, std::nullopt);
    if (!view) return false;
    state.view.pan = view->saved_pan;
    state.view.zoom = view->saved_zoom;
    state.gesture.reset();
    state.selected_marker.reset();
    return true;
}

Scene spatial_preview_scene(const Scene& scene, const SpatialView& view) {
    Scene preview;
    const Project* source = scene.projects.find(view.project);
    if (!source) return preview;
    Project project = *source;
    project.camera_3d = view.camera;
    // Each map is filtered in one pass: erasing entries one by one would walk the project once per entity.
    std::unordered_set<EntityID> removed;
    for (const auto& [id, entity] : project.entities)
        if (!project.entities_3d.find(id)) removed.insert(id);
    project.entities.erase_if([&](const auto& entry) { return removed.contains(entry.first); });
    project.entities_3d.erase_if([&](const auto& entry) { return !project.entities.find(entry.first); });
    const auto gone = [&](const HierarchyNode& node) {
        const auto entity = node.entity();
        return entity && removed.contains(*entity);
    };
    std::erase_if(project.hierarchy, gone);
    for (auto& [group_id, group] : project.groups) std::erase_if(group.children, gone);
    if (!removed.empty()) {
        Timeline timeline = *project.timeline;
        timeline.clips.erase_if([&](const auto& entry) {
            const auto entity = entry.second.target.entity();
            return entity && removed.contains(*entity);
        });
        project.timeline = std::move(timeline);
    }
    preview.projects.insert(view.project, std::move(project));
    return preview;
}

ScreenRect spatial_inset_rect(const ScreenRect& visible, const Frame& frame) {
    const float w = std::max(visible.width(), 0.0f), h = std::max(visible.height(), 0.0f);
    const float pw = std::max(frame.max.x - frame.min.x, 1.0f), ph = std::max(frame.max.y - frame.min.y, 1.0f);
    const float target_w = std::min(std::clamp(0.3f * w, 150.0f, 280.0f), std::max(w - 32, 1.0f));
    const float target_h = std::min({0.32f * h, 180.0f, std::max(h - 32, 1.0f)});
    const float scale = std::min(target_w / pw, target_h / ph);
    return {visible.max_x - 16 - pw * scale, visible.min_y + 16, visible.max_x - 16, visible.min_y + 16 + ph * scale};
}

void dolly_spatial_camera(CanvasState& state, float factor) {
    if (!state.spatial_view) return;
    Camera3d& camera = state.spatial_view->camera;
    const Vector3 d = camera.position - camera.target;
    const float r = length(d);
    if (!usable_length(r) || !std::isfinite(factor) || !std::isnormal(factor) || factor <= 0) return;
    const float r2 = std::clamp(factor * r, 1.0f, 500000.0f);
    const Vector3 moved = camera.target + d / r * r2;
    if (!all_finite(moved) || !is_valid_spatial_camera(camera) || same_point(moved, camera.target) ||
        moved == camera.position)
        return;
    camera.position = moved;
    bump_generation(state);
}

Camera3d pan_camera(const Camera3d& camera, float dx, float dy) {
    const Vector3 forward = normalised_or(camera.target - camera.position, {0, 0, -1});
    const Vector3 right = normalised_or(cross(forward, {0, 1, 0}), {1, 0, 0});
    const Vector3 up = normalised_or(cross(right, forward), {0, 1, 0});
    const float k = std::max(length(camera.position - camera.target), 1.0f) * pan_per_unit;
    const Vector3 offset = right * (-dx * k) - up * (dy * k);
    Camera3d moved = camera;
    moved.position = camera.position + offset;
    moved.target = camera.target + offset;
    return moved;
}

Camera3d orbit_camera(const Camera3d& camera, float dx, float dy) {
    const Vector3 o = camera.position - camera.target;
    const float a = -orbit_per_point * dx;
    const Vector3 yawed{std::cos(a) * o.x + std::sin(a) * o.z, o.y, std::cos(a) * o.z - std::sin(a) * o.x};
    const Vector3 axis = normalised_or({yawed.z, 0, -yawed.x}, {1, 0, 0});
    const Vector3 pitched = rotate_vector_about_axis(yawed, axis, -orbit_per_point * dy);
    const float n = length(pitched);
    const bool pitch_allowed = usable_length(n) && std::abs(pitched.y) / n < pole_limit;
    Camera3d moved = camera;
    moved.position = camera.target + (pitch_allowed ? pitched : yawed);
    return moved;
}

bool store_spatial_camera(CanvasState& state, const Camera3d& camera) {
    if (!state.spatial_view || !is_valid_spatial_camera(camera) || same_point(camera.position, camera.target) ||
        camera == state.spatial_view->camera)
        return false;
    state.spatial_view->camera = camera;
    bump_generation(state);
    return true;
}

} // namespace corvane::editor_canvas
