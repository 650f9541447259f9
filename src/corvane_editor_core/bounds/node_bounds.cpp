#include "corvane_editor_core/bounds/node_bounds.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace corvane::editor_core {
namespace {

using namespace document;

/// Grows a box point by point, leaving out points that are not finite.
class BoxBuilder {
public:
    void add(Position point) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
        if (!box_) {
            box_ = Bounds{point, point};
            return;
        }
        box_->min = {std::min(box_->min.x, point.x), std::min(box_->min.y, point.y)};
        box_->max = {std::max(box_->max.x, point.x), std::max(box_->max.y, point.y)};
    }
    void add(const std::optional<Position>& point) {
        if (point) add(*point);
    }
    Bounds box_or_zero() const { return box_.value_or(Bounds{}); }

private:
    std::optional<Bounds> box_;
};

Bounds sized_box(Size size) { return {{0, 0}, {std::max(size.width, 0.0f), std::max(size.height, 0.0f)}}; }

Bounds around_center(Position center, float radius_x, float radius_y) {
    return {{center.x - radius_x, center.y - radius_y}, {center.x + radius_x, center.y + radius_y}};
}

Bounds geometry_box(const ShapeGeometry& geometry) {
    return match(
        geometry, [](const RectangleGeometry& rectangle) { return sized_box(rectangle.size); },
        [](const EllipseGeometry& ellipse) { return sized_box(ellipse.size); },
        [](const ArcGeometry& arc) { return around_center(arc.center, arc.radii.width, arc.radii.height); },
        [](const StarGeometry& star) { return around_center(star.center, star.outer_radius, star.outer_radius); },
        [](const LineGeometry& line) {
            BoxBuilder box;
            box.add(line.from);
            box.add(line.to);
            return box.box_or_zero();
        },
        [](const PolygonGeometry& polygon) {
            BoxBuilder box;
            for (const Position& point : polygon.points) box.add(point);
            return box.box_or_zero();
        },
        [](const PathGeometry& path) {
            BoxBuilder box;
            for (const PathSubpath& subpath : path.subpaths) {
                for (const PathNode& node : subpath.nodes) {
                    box.add(node.position);
                    box.add(node.in_handle);
                    box.add(node.out_handle);
                }
            }
            return box.box_or_zero();
        });
}

Bounds content_box(const Entity& entity) {
    if (const auto* image = entity.image()) return sized_box(image->display_size);
    if (const auto* text = entity.text()) return sized_box(text->display_size);
    return geometry_box(entity.shape()->geometry);
}

Position place(Position corner, const Transform& world) {
    const float a = world.scale * world.scale_x * corner.x;
    const float b = world.scale * world.scale_y * corner.y;
    const float c = std::cos(world.rotation);
    const float s = std::sin(world.rotation);
    return {world.position.x + c * a - s * b, world.position.y + s * a + c * b};
}

float min_ignoring_nan(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
float max_ignoring_nan(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }

} // namespace

std::optional<Transform> node_local_transform(const Project& project, HierarchyNode node) {
    const Transform* transform = find_node_transform(project, node);
    return transform ? std::optional(*transform) : std::nullopt;
}

bool has_selected_ancestor(const Project& project, HierarchyNode node,
                           const std::unordered_set<HierarchyNode>& selected) {
    const ParentIndex parents(project);
    std::unordered_set<GroupID> visited;
    // The index gives a root no parent, even when a group lists it too.
    for (auto parent = parents.parent_of(node); parent; parent = parents.parent_of(*parent)) {
        if (!visited.insert(*parent).second) return false;
        if (selected.contains(*parent)) return true;
    }
    return false;
}

Bounds entity_content_bounds(const Entity& entity, const Transform& world) {
    const Bounds box = content_box(entity);
    const std::array corners{box.min, Position{box.max.x, box.min.y}, box.max, Position{box.min.x, box.max.y}};
    BoxBuilder placed;
    for (const Position& corner : corners) placed.add(place(corner, world));
    return placed.box_or_zero();
}

Bounds unite_ignoring_nan(const Bounds& a, const Bounds& b) {
    return {{min_ignoring_nan(a.min.x, b.min.x), min_ignoring_nan(a.min.y, b.min.y)},
            {max_ignoring_nan(a.max.x, b.max.x), max_ignoring_nan(a.max.y, b.max.y)}};
}

std::optional<Bounds> node_visual_bounds(const Project& project, HierarchyNode node) {
    const std::vector<EntityPlacement> placements = flatten_visible_entities(project);
    if (const auto entity = node.entity()) {
        const auto placement = std::ranges::find(placements, *entity, &EntityPlacement::id);
        if (placement == placements.end()) return std::nullopt;
        return entity_content_bounds(*placement->entity, placement->transform);
    }
    std::unordered_map<EntityID, const EntityPlacement*> placed;
    for (const EntityPlacement& placement : placements) placed.try_emplace(placement.id, &placement);
    std::optional<Bounds> united;
    for (const EntityID id : collect_group_entities(project, *node.group())) {
        const auto found = placed.find(id);
        if (found == placed.end()) continue;
        const Bounds bounds = entity_content_bounds(*found->second->entity, found->second->transform);
        united = united ? unite_ignoring_nan(*united, bounds) : bounds;
    }
    if (united) return united;
    const auto world = node_world_transform(project, node);
    if (!world) return std::nullopt;
    return Bounds{world->position, world->position};
}

} // namespace corvane::editor_core
