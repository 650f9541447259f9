#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor_canvas {
namespace {

using namespace document;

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

std::optional<Quad> entity_projected_bounds(EntityID id, const Entity& entity, const Project& project) {
    const Entity3d* state = projected_3d_state(project, id);
    if (!state || std::holds_alternative<MeshGeometry3d>(state->geometry)) return std::nullopt;
    const LocalBox box = entity_content_box(entity);
    if (!(box.width() > degenerate_length) || !(box.height() > degenerate_length)) return std::nullopt;
    const Position centre =
        transform_local_point(entity.transform, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2});
    Quad quad = local_corners(box);
    for (Position& corner : quad) {
        const auto projected = project_point_3d(project, entity_corner_3d(entity, *state, centre, corner));
        if (!projected) return std::nullopt;
        corner = *projected;
    }
    return quad;
}

Quad entity_screen_quad(EntityID id, const Entity& entity, const Project& project, const CanvasView& view,
                        Position canvas_centre) {
    Quad quad = local_corners(entity_content_box(entity));
    if (const auto projected = entity_projected_bounds(id, entity, project))
        quad = *projected;
    else
        for (Position& corner : quad) corner = transform_local_point(entity.transform, corner);
    for (Position& corner : quad)
        corner = view.to_screen({corner.x + project.frame.min.x, corner.y + project.frame.min.y}, canvas_centre);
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
        for (const Position corner : entity_screen_quad(id, placed, project, view, canvas_centre)) {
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
    const float a = state.rotation_x * 0.01745329f, b = state.rotation_y * 0.01745329f;
    const float z1 = dy * std::sin(a), y = dy * std::cos(a);
    const float x = dx * std::cos(b) + z1 * std::sin(b), z = z1 * std::cos(b) - dx * std::sin(b);
    return {centre.x + x, centre.y + y, state.position_z + z};
}

} // namespace corvane::editor_canvas
