#include "corvane_editor_canvas/picking/entity_hit_test.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr int max_flatten_depth = 11;
constexpr float degenerate_length_squared = 1e-6f;

float distance_to_segment(Position point, Position a, Position b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length_squared = dx * dx + dy * dy;
    float t = 0;
    if (length_squared > degenerate_length_squared)
        t = std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length_squared, 0.0f, 1.0f);
    return std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy));
}

Position midpoint(Position a, Position b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

std::vector<Position> subpath_polyline(const PathSubpath& subpath, float flatness) {
    std::vector<Position> polyline{subpath.nodes.front().position};
    const std::size_t count = subpath.nodes.size();
    const std::size_t segments = count - 1 + (subpath.closed && count > 1 ? 1 : 0);
    for (std::size_t i = 1; i <= segments; ++i) {
        const PathNode& a = subpath.nodes[i - 1];
        const PathNode& b = subpath.nodes[i % count];
        if (a.out_handle || b.in_handle)
            flatten_cubic_segment(polyline, a.position, a.out_handle.value_or(a.position),
                                  b.in_handle.value_or(b.position), b.position, flatness);
        else
            polyline.push_back(b.position);
    }
    return polyline;
}

int winding_around(const std::vector<Position>& polyline, float x, float y) {
    int winding = 0;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Position p0 = polyline[i], p1 = polyline[i + 1];
        const float side = (p1.x - p0.x) * (y - p0.y) - (x - p0.x) * (p1.y - p0.y);
        if (p0.y <= y && y < p1.y && side > 0) ++winding;
        if (p1.y <= y && y < p0.y && side < 0) --winding;
    }
    return winding;
}

bool shape_contains(const Shape& shape, float x, float y, float tolerance, float sx, float sy) {
    const float half_stroke = shape.stroke ? shape.stroke->width * 0.5f : 0;
    const float path_tolerance =
        std::max(half_stroke, tolerance / std::max(std::min(std::abs(sx), std::abs(sy)), 1e-6f));
    const bool filled = shape.fill.has_value();
    const auto inside_box = [&] {
        const LocalBox box = shape_local_bounds(shape.geometry);
        return box.min.x <= x && x <= box.max.x && box.min.y <= y && y <= box.max.y;
    };
    return match(
        shape.geometry, [&](const RectangleGeometry&) { return inside_box(); },
        [&](const PolygonGeometry&) { return inside_box(); },
        [&](const EllipseGeometry& ellipse) {
            if (!inside_box()) return false;
            const float hx = ellipse.size.width / 2, hy = ellipse.size.height / 2;
            const float u = (x - hx) / std::max(hx, 0.001f), v = (y - hy) / std::max(hy, 0.001f);
            return u * u + v * v <= 1;
        },
        [&](const ArcGeometry& arc) {
            return path_hit_test(arc_geometry_to_path(arc).subpaths, filled, x, y, path_tolerance);
        },
        [&](const StarGeometry& star) {
            return path_hit_test(star_geometry_to_path(star).subpaths, filled, x, y, path_tolerance);
        },
        [&](const PathGeometry& path) { return path_hit_test(path.subpaths, filled, x, y, path_tolerance); },
        [](const LineGeometry&) { return false; }); // Lines are measured in canvas units, before this.
}

bool line_contains(const Shape& shape, const LineGeometry& line, const Transform& transform, float x, float y,
                   float tolerance) {
    const float sx = transform.scale * transform.scale_x, sy = transform.scale * transform.scale_y;
    const float c = std::cos(transform.rotation), s = std::sin(transform.rotation);
    const auto place = [&](Position local) {
        const float lx = local.x * sx, ly = local.y * sy;
        return Position{transform.position.x + lx * c - ly * s, transform.position.y + lx * s + ly * c};
    };
    const float stroke_reach = shape.stroke ? shape.stroke->width * std::max(std::abs(sx), std::abs(sy)) * 0.5f : 0;
    return distance_to_segment({x, y}, place(line.from), place(line.to)) <= std::max(stroke_reach, tolerance);
}

/// Outside this box the entity cannot be hit: its placed content box grown by the reach of its stroke and the
/// tolerance. Saves flattening curves for every entity the pointer is nowhere near.
bool may_contain(const Entity& entity, const Transform& world, float x, float y, float tolerance) {
    const float sx = std::abs(world.scale * world.scale_x), sy = std::abs(world.scale * world.scale_y);
    const Shape* shape = entity.shape();
    const float half_stroke = shape && shape->stroke ? shape->stroke->width * 0.5f : 0;
    // The widest reach of any kind: an outline's tolerance in local units, carried out along the longer axis.
    const float reach = std::max(half_stroke, tolerance / std::max(std::min(sx, sy), 1e-6f)) * std::max(sx, sy) + 1e-3f;
    const LocalBox content = entity_content_box(entity);
    float min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
    for (const Position corner :
         {content.min, Position{content.max.x, content.min.y}, content.max, Position{content.min.x, content.max.y}}) {
        const Position placed = transform_local_point(world, corner);
        min_x = std::min(min_x, placed.x), max_x = std::max(max_x, placed.x);
        min_y = std::min(min_y, placed.y), max_y = std::max(max_y, placed.y);
    }
    return min_x - reach <= x && x <= max_x + reach && min_y - reach <= y && y <= max_y + reach;
}

} // namespace

float canvas_tolerance(float screen_points, float zoom) { return screen_points / std::max(zoom, 0.001f); }

void flatten_cubic_segment(std::vector<Position>& polyline, Position start, Position control1, Position control2,
                           Position end, float tolerance, int depth) {
    while (true) {
        const float reach =
            std::max(distance_to_segment(control1, start, end), distance_to_segment(control2, start, end));
        if (depth > max_flatten_depth || tolerance >= reach) {
            polyline.push_back(end);
            return;
        }
        ++depth;
        const Position ab = midpoint(start, control1), bc = midpoint(control1, control2), cd = midpoint(control2, end);
        const Position abc = midpoint(ab, bc), bcd = midpoint(bc, cd), middle = midpoint(abc, bcd);
        flatten_cubic_segment(polyline, start, ab, abc, middle, tolerance, depth);
        start = middle, control1 = bcd, control2 = cd;
    }
}

bool path_hit_test(const std::vector<PathSubpath>& subpaths, bool filled, float x, float y, float tolerance) {
    const float flatness = std::max(tolerance * 0.5f, 0.05f);
    int winding = 0;
    for (const PathSubpath& subpath : subpaths) {
        if (subpath.nodes.empty()) continue;
        const std::vector<Position> polyline = subpath_polyline(subpath, flatness);
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
            if (distance_to_segment({x, y}, polyline[i], polyline[i + 1]) <= tolerance) return true;
        if (filled && subpath.closed && polyline.size() > 3) winding += winding_around(polyline, x, y);
    }
    return filled && winding != 0;
}

bool entity_contains_point(const Entity& entity, float x, float y, float tolerance) {
    const Transform& transform = entity.transform;
    const float sx = transform.scale * transform.scale_x, sy = transform.scale * transform.scale_y;
    if (sx == 0 || sy == 0) return false;
    if (const Shape* shape = entity.shape())
        if (const auto* line = std::get_if<LineGeometry>(&shape->geometry))
            return line_contains(*shape, *line, transform, x, y, tolerance);
    const float dx = x - transform.position.x, dy = y - transform.position.y;
    const float c = std::cos(transform.rotation), s = std::sin(transform.rotation);
    const float local_x = (dx * c + dy * s) / sx, local_y = (dy * c - dx * s) / sy;
    const auto inside_size = [&](Size size) {
        return 0 <= local_x && local_x <= size.width && 0 <= local_y && local_y <= size.height;
    };
    return match(
        entity.kind, [&](const Shape& shape) { return shape_contains(shape, local_x, local_y, tolerance, sx, sy); },
        [&](const ImageEntity& image) { return inside_size(image.display_size); },
        [&](const TextEntity& text) { return inside_size(text.display_size); });
}

std::optional<EntityHit> hit_test_entity_at_point(float zoom, const ProjectMap& projects, Position point) {
    PlacementCache placements;
    ProjectionCache projections;
    return hit_test_entity_at_point(zoom, projects, point, placements, projections,
                                    [](ProjectID) { return std::nullopt; });
}

std::optional<EntityHit> hit_test_entity_at_point(float zoom, const ProjectMap& projects, Position point,
                                                  PlacementCache& placements, ProjectionCache& projections,
                                                  const ProjectGenerationOf& generation_of) {
    const float tolerance = canvas_tolerance(entity_pick_tolerance, zoom);
    for (std::size_t index = projects.size(); index-- > 0;) {
        const auto& [id, project] = projects.entry_at(index);
        const Frame& frame = project.frame;
        if (!(frame.min.x <= point.x && point.x <= frame.max.x && frame.min.y <= point.y && point.y <= frame.max.y))
            continue;
        const float x = point.x - frame.min.x, y = point.y - frame.min.y;
        const std::optional<std::uint64_t> generation = generation_of(id);
        const std::vector<CachedPlacement>& placed_entities = placements.paint_order(id, project, generation);
        for (auto placement = placed_entities.rbegin(); placement != placed_entities.rend(); ++placement) {
            if (!placement->visible || placement->index >= project.entities.size()) continue;
            const auto& [entity_id, entity] = project.entities.entry_at(placement->index);
            if (entity_id != placement->id) continue;
            if (const Entity3d* state = projected_3d_state(project, placement->id)) {
                const ProjectedEntity& projected =
                    projections.entity(id, project, generation, entity_id, entity, placement->transform);
                if (entity_3d_contains_point(projected, *state, project, {x, y})) return EntityHit{id, placement->id};
                continue;
            }
            if (!may_contain(entity, placement->transform, x, y, tolerance)) continue;
            Entity placed = entity;
            placed.transform = placement->transform;
            if (entity_contains_point(placed, x, y, tolerance)) return EntityHit{id, placement->id};
        }
    }
    return std::nullopt;
}

} // namespace corvane::editor_canvas
