#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float radians_per_degree = 0.01745329f;

LocalBox box_of_size(Size size) {
    if (std::min(size.width, size.height) <= 0) return {};
    return {{0, 0}, {size.width, size.height}};
}

Quad local_corners(const LocalBox& box) {
    return {Position{box.min.x, box.min.y}, Position{box.max.x, box.min.y}, Position{box.max.x, box.max.y},
            Position{box.min.x, box.max.y}};
}

} // namespace

LocalBox entity_content_box(const Entity& entity) {
    if (const Shape* shape = entity.shape()) return shape_local_bounds(shape->geometry);
    if (const ImageEntity* image = entity.image()) return box_of_size(image->display_size);
    return box_of_size(entity.text()->display_size);
}

Position transform_local_point(const Transform& transform, Position local) {
    const float x = local.x * transform.scale * transform.scale_x, y = local.y * transform.scale * transform.scale_y;
    const float c = std::cos(transform.rotation), s = std::sin(transform.rotation);
    return {x * c - y * s + transform.position.x, x * s + y * c + transform.position.y};
}

Quad entity_screen_quad(const Entity& entity, const Project& project, const CanvasView& view, Position canvas_centre) {
    // A 3D entity under an enabled camera shows as its projection; this draws its 2D content box.
    Quad quad = local_corners(entity_content_box(entity));
    for (Position& corner : quad) {
        const Position placed = transform_local_point(entity.transform, corner);
        corner = view.to_screen({placed.x + project.frame.min.x, placed.y + project.frame.min.y}, canvas_centre);
    }
    return quad;
}

std::optional<ScreenRect> selection_screen_bounds(const Project& project, HierarchyNode node, const CanvasView& view,
                                                  Position canvas_centre) {
    std::vector<EntityID> ids;
    if (const auto group = node.group())
        ids = collect_group_entities(project, *group);
    else if (project.entities.find(*node.entity()))
        ids.push_back(*node.entity());
    if (ids.empty()) return std::nullopt;
    const std::vector<EntityPlacement> placements = flatten_visible_entities(project);
    std::optional<ScreenRect> bounds;
    for (const EntityID id : ids) {
        const auto placement = std::ranges::find(placements, id, &EntityPlacement::id);
        if (placement == placements.end() || !placement->visible) continue;
        Entity placed = *placement->entity;
        placed.transform = placement->transform;
        for (const Position corner : entity_screen_quad(placed, project, view, canvas_centre)) {
            if (!bounds) bounds = ScreenRect{corner.x, corner.y, corner.x, corner.y};
            bounds->min_x = std::min(bounds->min_x, corner.x), bounds->max_x = std::max(bounds->max_x, corner.x);
            bounds->min_y = std::min(bounds->min_y, corner.y), bounds->max_y = std::max(bounds->max_y, corner.y);
        }
    }
    return bounds;
}

LocalBox entity_rotated_bounds(const Entity& entity) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    LocalBox box{{infinity, infinity}, {-infinity, -infinity}};
    for (const Position corner : local_corners(entity_content_box(entity))) {
        const Position placed = transform_local_point(entity.transform, corner);
        box.min = {std::min(box.min.x, placed.x), std::min(box.min.y, placed.y)};
        box.max = {std::max(box.max.x, placed.x), std::max(box.max.y, placed.y)};
    }
    return box;
}

Vector3 entity_corner_3d(const Entity& entity, const Entity3d& state, Position centre, Position local_corner) {
    const Position placed = transform_local_point(entity.transform, local_corner);
    const float dx = placed.x - centre.x, dy = placed.y - centre.y;
    const float a = state.rotation_x * radians_per_degree, b = state.rotation_y * radians_per_degree;
    const float z1 = dy * std::sin(a), y = dy * std::cos(a);
    const float x = dx * std::cos(b) + z1 * std::sin(b), z = z1 * std::cos(b) - dx * std::sin(b);
    return {centre.x + x, centre.y + y, state.position_z + z};
}

} // namespace corvane::editor_canvas
