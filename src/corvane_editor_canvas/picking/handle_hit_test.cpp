#include "corvane_editor_canvas/picking/handle_hit_test.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_core/bounds/node_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr float epsilon = std::numeric_limits<float>::epsilon();

float distance(Position a, Position b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::array<Position, 8> handles_of(const Quad& quad) {
    const auto middle = [](Position a, Position b) { return Position{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    return {quad[0], middle(quad[0], quad[1]), quad[1], middle(quad[1], quad[2]),
            quad[2], middle(quad[2], quad[3]), quad[3], middle(quad[3], quad[0])};
}

Quad quad_of(const ScreenRect& rect) {
    return {Position{rect.min_x, rect.min_y}, Position{rect.max_x, rect.min_y}, Position{rect.max_x, rect.max_y},
            Position{rect.min_x, rect.max_y}};
}

/// A project-space box on screen: the bounds of its mapped corners.
ScreenRect screen_rect_of(const Bounds& bounds, const Project& project, const CanvasView& view, Position centre) {
    const Position a = view.to_screen({bounds.min.x + project.frame.min.x, bounds.min.y + project.frame.min.y}, centre);
    const Position b = view.to_screen({bounds.max.x + project.frame.min.x, bounds.max.y + project.frame.min.y}, centre);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool usable_parent(const Transform& parent) {
    return is_finite(parent) && std::abs(parent.scale * parent.scale_x) > epsilon &&
           std::abs(parent.scale * parent.scale_y) > epsilon;
}

const Entity* placed_entity(const Project& project, EntityID id, Entity& storage) {
    const Entity* entity = project.entities.find(id);
    const auto world = entity ? node_world_transform(project, id) : std::nullopt;
    if (!world) return nullptr;
    storage = *entity;
    storage.transform = *world;
    return &storage;
}

std::optional<CanvasGesture> start_entity_resize(const CanvasState& state, const Project& project, ProjectID id,
                                                 EntityID entity_id, Position centre, Position pointer) {
    const Entity* entity = project.entities.find(entity_id);
    if (!entity) return std::nullopt;
    if (project.camera_3d.enabled && project.entities_3d.find(entity_id)) return std::nullopt;
    Entity storage;
    const Entity* placed = placed_entity(project, entity_id, storage);
    const auto parent = parent_world_transform(project, entity_id);
    if (!placed || !parent) return std::nullopt;
    const std::array<Position, 8> handles =
        handles_of(entity_screen_quad(entity_id, *placed, project, state.view, centre));
    const LocalBox box = entity_content_box(*entity);
    const bool wide = box.width() > 1e-5f, tall = box.height() > 1e-5f;
    if (!wide && !tall) return std::nullopt;
    std::optional<ResizeHandle> handle;
    float best = 0;
    for (ResizeHandle index = 0; index < 8; ++index) {
        const bool competes = wide && tall ? true : wide ? (index == 3 || index == 7) : (index == 1 || index == 5);
        const float reach = distance(handles[index], pointer);
        if (!competes || reach > resize_handle_tolerance || (handle && reach >= best)) continue;
        handle = index, best = reach;
    }
    if (!handle) return std::nullopt;
    const Position local_anchor = handle_point(box, opposite_handle(*handle));
    const Position anchor = transform_local_point(placed->transform, local_anchor);
    if (const Shape* shape = entity->shape())
        return ShapeResize{id, entity_id, shape->geometry, box, anchor, entity->transform, *parent, *handle};
    if (entity->image()) {
        const Position screen_anchor =
            state.view.to_screen({anchor.x + project.frame.min.x, anchor.y + project.frame.min.y}, centre);
        const float press_distance = std::max(distance(handles[*handle], screen_anchor), 1.0f);
        return ImageResize{id,     entity_id,     entity->transform, *parent, local_anchor,
                           anchor, screen_anchor, press_distance,    *handle};
    }
    const TextEntity* text = entity->text();
    if (text->sizing != TextSizing::Fixed) return std::nullopt;
    return TextBoxResize{id, entity_id, text->display_size, anchor, entity->transform, *parent, *handle};
}

} // namespace

std::optional<SelectionTransformSet> build_selection_transform_set(const Scene& scene, const SelectionItem& primary,
                                                                   std::span<const SelectionItem> others) {
    std::vector<HierarchyNode> nodes;
    std::optional<ProjectID> project_id;
    const auto collect = [&](const SelectionItem& item) {
        const auto* layer = std::get_if<LayerItem>(&item);
        if (!layer) return true;
        if (project_id && *project_id != layer->project) return false;
        project_id = layer->project;
        if (std::ranges::find(nodes, layer->node) == nodes.end()) nodes.push_back(layer->node);
        return true;
    };
    if (!collect(primary)) return std::nullopt;
    for (const SelectionItem& item : others)
        if (!collect(item)) return std::nullopt;
    if (!project_id) return std::nullopt;
    const Project* project = scene.projects.find(*project_id);
    if (!project) return std::nullopt;
    std::erase_if(nodes, [&](HierarchyNode node) { return is_node_locked(*project, node); });
    const std::unordered_set<HierarchyNode> kept(nodes.begin(), nodes.end());
    std::erase_if(nodes, [&](HierarchyNode node) { return editor_core::has_selected_ancestor(*project, node, kept); });
    if (nodes.empty()) return std::nullopt;
    SelectionTransformSet set = editor_core::build_arrangement_targets(*project, *project_id, nodes);
    if (set.targets.size() != nodes.size()) return std::nullopt;
    for (const editor_core::ArrangementTarget& target : set.targets)
        if (!usable_parent(target.parent_world)) return std::nullopt;
    return set;
}

std::optional<ResizeHandle> nearest_resize_handle(const std::array<Position, 8>& handles, Position pointer) {
    std::optional<ResizeHandle> best;
    float best_distance = 0;
    for (ResizeHandle index = 0; index < 8; ++index) {
        const float reach = distance(handles[index], pointer);
        if (reach > resize_handle_tolerance || (best && reach >= best_distance)) continue;
        best = index, best_distance = reach;
    }
    return best;
}

std::optional<SelectionRotate> start_rotate_gesture(const CanvasState& state, const Scene& scene,
                                                    const ScreenRect& canvas_rect, const SelectionItem& primary,
                                                    std::span<const SelectionItem> others, Position pointer) {
    auto set = build_selection_transform_set(scene, primary, others);
    if (!set || set->targets.empty() || !canvas_rect.contains(pointer)) return std::nullopt;
    const Project& project = *scene.projects.find(set->project);
    const Position centre = canvas_rect.centre();
    Quad quad = quad_of(screen_rect_of(set->selection_bounds, project, state.view, centre));
    if (set->targets.size() == 1 && set->targets[0].node.is_entity()) {
        Entity storage;
        if (const Entity* placed = placed_entity(project, *set->targets[0].node.entity(), storage))
            quad = entity_screen_quad(*set->targets[0].node.entity(), *placed, project, state.view, centre);
    }
    const Position middle{(quad[0].x + quad[1].x + quad[2].x + quad[3].x) / 4,
                          (quad[0].y + quad[1].y + quad[2].y + quad[3].y) / 4};
    const bool hit = std::ranges::any_of(quad, [&](Position corner) {
        const float length = std::max(distance(corner, middle), epsilon);
        const Position handle{corner.x + (corner.x - middle.x) / length * rotate_handle_distance,
                              corner.y + (corner.y - middle.y) / length * rotate_handle_distance};
        return distance(handle, pointer) <= rotate_handle_tolerance;
    });
    if (!hit) return std::nullopt;
    const Bounds& bounds = set->selection_bounds;
    const Position pivot{(bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2};
    const Position world = state.view.to_world(pointer, centre);
    const Position q{world.x - project.frame.min.x, world.y - project.frame.min.y};
    const float angle = std::atan2(q.y - pivot.y, q.x - pivot.x);
    return SelectionRotate{std::move(*set), pivot, angle};
}

std::optional<SelectionScale> start_selection_resize_gesture(const CanvasState& state, const Scene& scene,
                                                             const ScreenRect& canvas_rect,
                                                             const SelectionItem& primary,
                                                             std::span<const SelectionItem> others, Position pointer) {
    auto set = build_selection_transform_set(scene, primary, others);
    if (!set || set->targets.size() < 2) return std::nullopt;
    const Project& project = *scene.projects.find(set->project);
    const ScreenRect rect = screen_rect_of(set->selection_bounds, project, state.view, canvas_rect.centre());
    const auto handle = nearest_resize_handle(handles_of(quad_of(rect)), pointer);
    if (!handle || *handle % 2 != 0) return std::nullopt;
    const LocalBox box{set->selection_bounds.min, set->selection_bounds.max};
    const Position pivot = handle_point(box, opposite_handle(*handle));
    const Position pressed = handle_point(box, *handle);
    const float press_distance = std::max(distance(pressed, pivot), epsilon);
    return SelectionScale{std::move(*set), pivot, press_distance, *handle};
}

std::optional<CanvasGesture> start_item_resize_gesture(const CanvasState& state, const Scene& scene,
                                                       const SelectionItem& primary, Position canvas_centre,
                                                       Position pointer) {
    if (const auto* id = std::get_if<ProjectID>(&primary)) {
        const Project* project = scene.projects.find(*id);
        if (!project) return std::nullopt;
        const Position a = state.view.to_screen(project->frame.min, canvas_centre);
        const Position b = state.view.to_screen(project->frame.max, canvas_centre);
        const ScreenRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const auto handle = nearest_resize_handle(handles_of(quad_of(rect)), pointer);
        if (!handle) return std::nullopt;
        return ProjectResize{*id, project->frame, *handle};
    }
    const auto* layer = std::get_if<LayerItem>(&primary);
    if (!layer || !layer->node.is_entity()) return std::nullopt;
    const Project* project = scene.projects.find(layer->project);
    if (!project) return std::nullopt;
    return start_entity_resize(state, *project, layer->project, *layer->node.entity(), canvas_centre, pointer);
}

} // namespace corvane::editor_canvas
