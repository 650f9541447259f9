#include "corvane_document/evaluation/bounds.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"

#include <algorithm>
#include <unordered_map>

namespace corvane::document {
namespace {

void include(std::optional<Bounds>& bounds, Position point) {
    if (is_finite(point)) bounds = unite_bounds(bounds, Bounds{point, point});
}

std::optional<Bounds> bounds_of_points(std::span<const Position> points) {
    std::optional<Bounds> bounds;
    for (const Position point : points) include(bounds, point);
    return bounds;
}

std::optional<Bounds> bounds_of_size(Size size) {
    return bounds_of_points(std::array{Position{}, Position{size.width, size.height}});
}

std::optional<Bounds> placed(const std::optional<Bounds>& bounds, const Transform& transform) {
    return bounds ? transform_bounds(*bounds, transform) : std::nullopt;
}

} // namespace

std::optional<Bounds> unite_bounds(const std::optional<Bounds>& a, const std::optional<Bounds>& b) {
    if (!a || !b) return a ? a : b;
    return Bounds{{std::min(a->min.x, b->min.x), std::min(a->min.y, b->min.y)},
                  {std::max(a->max.x, b->max.x), std::max(a->max.y, b->max.y)}};
}

std::optional<Bounds> path_control_bounds(const PathGeometry& path) {
    std::optional<Bounds> bounds;
    for (const PathSubpath& subpath : path.subpaths) {
        for (const PathNode& node : subpath.nodes) {
            include(bounds, node.position);
            if (node.in_handle) include(bounds, *node.in_handle);
            if (node.out_handle) include(bounds, *node.out_handle);
        }
    }
    return bounds;
}

std::optional<Bounds> shape_local_bounds(const ShapeGeometry& geometry) {
    return match(
        geometry, [](const RectangleGeometry& rectangle) { return bounds_of_size(rectangle.size); },
        [](const EllipseGeometry& ellipse) { return bounds_of_size(ellipse.size); },
        [](const ArcGeometry& arc) { return path_control_bounds(arc_geometry_to_path(arc)); },
        [](const StarGeometry& star) { return path_control_bounds(star_geometry_to_path(star)); },
        [](const LineGeometry& line) {
            return bounds_of_points(std::array{line.from, line.to});
        },
        [](const PolygonGeometry& polygon) { return bounds_of_points(polygon.points); },
        [](const PathGeometry& path) { return path_control_bounds(path); });
}

std::optional<Bounds> entity_local_bounds(const Entity& entity) {
    return match(
        entity.kind, [](const Shape& shape) { return shape_local_bounds(shape.geometry); },
        [](const auto& boxed) { return bounds_of_size(boxed.display_size); });
}

std::optional<Bounds> group_content_bounds(const Project& project, GroupID root) {
    struct Visit {
        GroupID id;
        std::span<const HierarchyNode> remaining;
        std::optional<Bounds> bounds;
    };
    // A group has no box until it is finished, which is also what a cycle back to it must see.
    std::unordered_map<GroupID, std::optional<Bounds>> measured;
    std::vector<Visit> stack;
    const auto enter = [&](GroupID id) {
        const Group* group = project.groups.find(id);
        const bool is_new = group && measured.try_emplace(id).second;
        if (is_new) stack.push_back({id, group->children});
        return is_new;
    };
    const auto placed_child = [&](HierarchyNode child) -> std::optional<Bounds> {
        if (const auto id = child.group()) {
            const Group* group = project.groups.find(*id);
            return group ? placed(measured[*id], group->transform) : std::nullopt;
        }
        const Entity* entity = project.entities.find(*child.entity());
        return entity ? placed(entity_local_bounds(*entity), entity->transform) : std::nullopt;
    };

    enter(root);
    while (!stack.empty()) {
        Visit& visit = stack.back();
        if (visit.remaining.empty()) {
            measured[visit.id] = visit.bounds;
            stack.pop_back();
            continue;
        }
        const HierarchyNode child = visit.remaining.front();
        if (child.is_group() && enter(*child.group())) continue;
        visit.bounds = unite_bounds(visit.bounds, placed_child(child));
        visit.remaining = visit.remaining.subspan(1);
    }
    return measured[root];
}

std::optional<Bounds> transform_bounds(const Bounds& bounds, const Transform& transform) {
    std::optional<Bounds> result;
    for (const float y : {bounds.min.y, bounds.max.y}) {
        for (const float x : {bounds.min.x, bounds.max.x}) {
            const Position offset = scale_and_rotate(transform, {x, y});
            include(result, {transform.position.x + offset.x, transform.position.y + offset.y});
        }
    }
    return result;
}

Position scale_and_rotate(const Transform& transform, Position point) {
    const float x = point.x * transform.scale * transform.scale_x;
    const float y = point.y * transform.scale * transform.scale_y;
    const float cosine = std::cos(transform.rotation);
    const float sine = std::sin(transform.rotation);
    return {x * cosine - y * sine, x * sine + y * cosine};
}

Position anchor_point(const Bounds& bounds, ClipAnchor anchor) {
    // The anchors are a three by three grid in reading order.
    const auto [row, column] = std::div(static_cast<int>(anchor), 3);
    return {bounds.min.x + bounds.width() * (column * 0.5f), bounds.min.y + bounds.height() * (row * 0.5f)};
}

} // namespace corvane::document
