#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_document/scene/composition.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/picking/composition_frames.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_editor_core/selection/selection_lock.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr float label_rise = 24, label_height = 20, button_size = 20;

bool inside(Position p, float x0, float y0, float x1, float y1) {
    return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1;
}

/// The topmost project whose screen frame makes `area` hold the point.
template <class Area>
std::optional<ProjectID> topmost(const CanvasState& state, const CanvasInput& input, Position point, Area area) {
    const ProjectMap& projects = input.scene->projects;
    for (std::size_t index = projects.size(); index-- > 0;) {
        const auto& [id, project] = projects.entry_at(index);
        if (area(id, project, project_screen_rect(project, state.view, input.canvas_centre()), point)) return id;
    }
    return std::nullopt;
}

bool in_label_row(const ScreenRect& frame, Position point, float x0, float x1) {
    return inside(point, x0, frame.min_y - label_rise, x1, frame.min_y - label_rise + label_height);
}

bool in_chain(const Scene& scene, ProjectID id) { return composition_containing(scene, id).size() >= 2; }

/// The content-box point under `point` of a box seen as `quad`, by its barycentric place along the quad's edges.
std::optional<Position> point_in_projected_quad(const Quad& quad, const LocalBox& box, Position point) {
    constexpr float slack = 0.001f;
    const Position e1{quad[1].x - quad[0].x, quad[1].y - quad[0].y};
    const Position e2{quad[3].x - quad[0].x, quad[3].y - quad[0].y};
    const Position d{point.x - quad[0].x, point.y - quad[0].y};
    const float determinant = e1.x * e2.y - e1.y * e2.x;
    if (!std::isfinite(determinant) || !(std::abs(determinant) > 1.1920929e-7f)) return std::nullopt;
    const float u = (d.x * e2.y - d.y * e2.x) / determinant, v = (e1.x * d.y - e1.y * d.x) / determinant;
    if (u < -slack || u > 1 + slack || v < -slack || v > 1 + slack) return std::nullopt;
    return Position{box.min.x + u * box.width(), box.min.y + v * box.height()};
}

} // namespace

ScreenRect project_screen_rect(const Project& project, const CanvasView& view, Position centre) {
    const Position a = view.to_screen(project.frame.min, centre), b = view.to_screen(project.frame.max, centre);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::optional<ProjectID> hit_project_label(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [](ProjectID, const Project&, const ScreenRect& frame, Position p) {
        return in_label_row(frame, p, frame.min_x, frame.min_x + std::max(frame.width(), 0.0f));
    });
}

std::optional<ProjectID> hit_play_button(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [](ProjectID, const Project&, const ScreenRect& frame, Position p) {
        return in_label_row(frame, p, frame.min_x, frame.min_x + button_size);
    });
}

std::optional<ProjectID> hit_fit_button(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [](ProjectID, const Project&, const ScreenRect& frame, Position p) {
        return in_label_row(frame, p, frame.max_x - button_size, frame.max_x);
    });
}

std::optional<ProjectID> hit_3d_button(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [&](ProjectID id, const Project& project, const ScreenRect& frame, Position p) {
        if (project.entities_3d.empty()) return false;
        const float u = frame.max_x - (in_chain(*input.scene, id) ? 3 : 2) * button_size;
        return in_label_row(frame, p, u, u + button_size);
    });
}

std::optional<ProjectID> hit_plus_button(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [](ProjectID, const Project& project, const ScreenRect& frame, Position p) {
        const float cy = (frame.min_y + frame.max_y) / 2;
        return !project.next_project && inside(p, frame.max_x + 2, cy - 16, frame.max_x + 34, cy + 16);
    });
}

std::optional<ProjectID> hit_chain_grip(const CanvasState& state, const CanvasInput& input, Position point) {
    return topmost(state, input, point, [&](ProjectID id, const Project&, const ScreenRect& frame, Position p) {
        return in_chain(*input.scene, id) &&
               in_label_row(frame, p, frame.max_x - 2 * button_size, frame.max_x - button_size);
    });
}

ScreenRect gizmo_mode_button(const ScreenRect& frame, editor_core::SpatialGizmoMode mode) {
    constexpr float inset = 12, size = 22, step = 25;
    const float x = frame.min_x + inset + step * (static_cast<float>(mode) - 1);
    return {x, frame.min_y + inset, x + size, frame.min_y + inset + size};
}

std::optional<editor_core::SpatialGizmoMode> hit_gizmo_mode_button(const ScreenRect& frame, Position point) {
    using editor_core::SpatialGizmoMode;
    for (const SpatialGizmoMode mode : {SpatialGizmoMode::Translate, SpatialGizmoMode::Rotate, SpatialGizmoMode::Scale})
        if (gizmo_mode_button(frame, mode).contains(point)) return mode;
    return std::nullopt;
}

std::optional<ProjectID> hit_composition_frame(const CanvasState& state, const CanvasInput& input, Position point) {
    constexpr float edge = 6;
    const auto frames = composition_chain_frames(*input.scene, state.view, input.canvas_centre());
    for (auto chain = frames.rbegin(); chain != frames.rend(); ++chain) {
        if (chain->label.contains(point)) return chain->head;
        const ScreenRect& f = chain->frame;
        const ScreenRect interior{f.min_x + edge, f.min_y + edge, f.max_x - edge, f.max_y - edge};
        if (f.contains(point) && !interior.contains(point)) return chain->head;
    }
    return std::nullopt;
}

std::optional<MarkID> hit_mark_label(const Scene& scene, Position point) {
    for (std::size_t index = scene.marks.size(); index-- > 0;) {
        const auto& [id, mark] = scene.marks.entry_at(index);
        const float chars = static_cast<float>(utf8::character_count(mark.name));
        const float width = std::max(mark.size * chars * 0.55f, 12.0f);
        if (inside(point, mark.position.x, mark.position.y, mark.position.x + width,
                   mark.position.y + mark.size * 1.25f))
            return id;
    }
    return std::nullopt;
}

bool spatial_inset_contains(const CanvasState& state, const CanvasInput& input, Position point) {
    if (!state.spatial_view) return false;
    const Project* project = input.scene->projects.find(state.spatial_view->project);
    return project && spatial_inset_rect(input.visible_rect, project->frame).contains(point);
}

std::optional<Position> pointer_to_project_point(const CanvasState& state, const CanvasInput& input, ProjectID id,
                                                 Position point) {
    const Project* project = input.scene->projects.find(id);
    if (!project || !input.canvas_rect.contains(point)) return std::nullopt;
    const Position world = state.view.to_world(point, input.canvas_centre());
    return Position{world.x - project->frame.min.x, world.y - project->frame.min.y};
}

std::optional<Position> entity_point_under_pointer(const CanvasState& state, const CanvasInput& input, ProjectID id,
                                                   EntityID entity_id, Position point) {
    const auto q = pointer_to_project_point(state, input, id, point);
    const Project* project = input.scene->projects.find(id);
    const Entity* entity = project ? project->entities.find(entity_id) : nullptr;
    const auto world = entity ? node_world_transform(*project, entity_id) : std::nullopt;
    if (!q || !world) return std::nullopt;
    const float sx = world->scale * world->scale_x, sy = world->scale * world->scale_y;
    Entity placed = *entity;
    placed.transform = *world;
    if (const auto quad = entity_projected_bounds(entity_id, placed, *project))
        if (const auto local = point_in_projected_quad(*quad, entity_content_box(*entity), *q)) return local;
    if (sx == 0 || sy == 0 || !entity_contains_point(placed, q->x, q->y, 0)) return std::nullopt;
    const float c = std::cos(world->rotation), s = std::sin(world->rotation);
    const float dx = q->x - world->position.x, dy = q->y - world->position.y;
    return Position{(dx * c + dy * s) / sx, (dy * c - dx * s) / sy};
}

std::vector<GroupID> ancestor_groups_of_node(const Project& project, HierarchyNode node) {
    std::vector<GroupID> chain;
    HierarchyNode current = node;
    for (std::size_t step = 0; step < project.groups.size(); ++step) {
        if (std::ranges::find(project.hierarchy, current) != project.hierarchy.end()) break;
        const auto holder = std::ranges::find_if(project.groups, [&](const auto& entry) {
            return std::ranges::find(entry.second.children, current) != entry.second.children.end();
        });
        if (holder == project.groups.end()) break;
        chain.push_back(holder->first);
        current = holder->first;
    }
    std::ranges::reverse(chain);
    return chain;
}

void update_drill_down(CanvasState& state, ProjectID project_id, const Project& project, EntityID entity) {
    const std::vector<GroupID> chain = ancestor_groups_of_node(project, entity);
    const auto& entered = state.entered_groups;
    const bool keeps = entered && entered->project == project_id && entered->groups.size() <= chain.size() &&
                       std::equal(entered->groups.begin(), entered->groups.end(), chain.begin());
    if (!keeps) state.entered_groups = EnteredGroups{project_id, {}};
}

SelectionItem drill_down_target(const CanvasState& state, ProjectID project_id, const Project& project,
                                EntityID entity) {
    const std::vector<GroupID> chain = ancestor_groups_of_node(project, entity);
    const std::size_t depth = state.entered_groups ? state.entered_groups->groups.size() : 0;
    if (depth < chain.size()) return LayerItem{project_id, chain[depth]};
    return LayerItem{project_id, entity};
}

bool is_double_click(const CanvasState& state, const SelectionItem& item, Position point, double time) {
    const LastPress& last = state.last_press;
    if (!last.target || *last.target != item) return false;
    const double elapsed = time - last.time;
    return 0 <= elapsed && elapsed <= double_click_seconds &&
           std::hypot(point.x - last.position.x, point.y - last.position.y) <= double_click_distance;
}

bool item_may_be_edited(const CanvasInput& input, const SelectionItem& item) {
    return !input.editing_blocked(item) && !editor_core::is_selection_item_locked(item, *input.scene);
}

bool selection_item_blocked(const CanvasInput& input, const std::vector<SelectionItem>& items) {
    return std::ranges::any_of(items, [&](const SelectionItem& item) {
        return !std::holds_alternative<std::monostate>(item) && !item_may_be_edited(input, item);
    });
}

bool selection_contains_item(const CanvasInput& input, const SelectionItem& item) {
    return item == input.primary || std::ranges::find(input.selection, item) != input.selection.end();
}

} // namespace corvane::editor_canvas
