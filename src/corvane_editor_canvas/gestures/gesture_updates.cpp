#include "corvane_editor_canvas/gestures/gesture_updates.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_editor_canvas/entity_geom/shape_resize.hpp"
#include "corvane_editor_canvas/gestures/gizmo_drags.hpp"
#include "corvane_editor_canvas/snapping/entity_snapping.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr float angle_step = std::numbers::pi_v<float> / 12;

Position rotate(Position point, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

Position minus(Position a, Position b) { return {a.x - b.x, a.y - b.y}; }
Position plus(Position a, Position b) { return {a.x + b.x, a.y + b.y}; }

/// The edges a handle moves: left, right, top, bottom.
struct MovedEdges {
    bool left, right, top, bottom;
};
MovedEdges edges_of(ResizeHandle handle) {
    return {handle == 0 || handle == 6 || handle == 7, handle == 2 || handle == 3 || handle == 4,
            handle == 0 || handle == 1 || handle == 2, handle == 4 || handle == 5 || handle == 6};
}

/// The box with the handle's edges following `point`, each kept `minimum` from the opposite edge.
LocalBox drag_box_edges(LocalBox box, ResizeHandle handle, Position point, float minimum) {
    const MovedEdges moved = edges_of(handle);
    const LocalBox press = box;
    if (moved.left) box.min.x = std::min(point.x, press.max.x - minimum);
    if (moved.right) box.max.x = std::max(point.x, press.min.x + minimum);
    if (moved.top) box.min.y = std::min(point.y, press.max.y - minimum);
    if (moved.bottom) box.max.y = std::max(point.y, press.min.y + minimum);
    return box;
}

class GestureUpdate {
public:
    GestureUpdate(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, Position pointer)
        : state_(state), input_(input), changes_(changes), pointer_(pointer), centre_(input.canvas_centre()),
          zoom_(state.view.zoom) {}

    void operator()(const ViewPan& pan) {
        const float dx = pointer_.x - pan.last_pointer.x, dy = pointer_.y - pan.last_pointer.y;
        if (std::isfinite(dx) && std::isfinite(dy))
            state_.view.pan = {state_.view.pan.x - dx / zoom_, state_.view.pan.y - dy / zoom_};
        ViewPan next = pan;
        next.last_pointer = pointer_;
        state_.gesture = next;
    }

    void operator()(const SpatialCameraDrag& drag) { update_spatial_camera(drag, state_, pointer_); }
    void operator()(const EntityGizmo& drag) { update_entity_gizmo(drag, input_, changes_, pointer_); }
    void operator()(const LightGizmo& drag) { update_light_gizmo(drag, input_, changes_, pointer_); }
    void operator()(const CameraGizmo& drag) { update_camera_gizmo(drag, input_, changes_, pointer_); }
    void operator()(const CameraTargetMove& drag) { update_camera_target(drag, zoom_, changes_, pointer_); }

    void operator()(const ProjectMove& move) {
        changes_.project_translation = ProjectTranslation{move.project, plus(move.origin, canvas_delta(move.press))};
    }

    void operator()(const CompositionMove& move) {
        const Position d = minus(pointer_, move.press);
        if (!move.moved && std::hypot(d.x, d.y) <= composition_move_threshold) return;
        changes_.project_translation = ProjectTranslation{move.head, plus(move.origin, canvas_delta(move.press))};
        CompositionMove next = move;
        next.moved = true;
        state_.gesture = next;
    }

    void operator()(const MarkMove& move) {
        changes_.mark_move = MarkMoveChange{move.mark, plus(move.position, canvas_delta(move.press))};
    }

    void operator()(const ProjectResize& resize) {
        const Position p = state_.view.to_world(pointer_, centre_);
        const float minimum = project_resize_minimum / std::max(zoom_, 0.001f);
        const LocalBox box = drag_box_edges({resize.frame.min, resize.frame.max}, resize.handle, p, minimum);
        changes_.project_frame = ProjectFrameChange{resize.project, Frame{box.min, box.max}};
    }

    void operator()(const CompositionReorder& reorder) {
        std::vector<ProjectID> reduced;
        for (const ProjectID id : reorder.order)
            if (id != reorder.dragged) reduced.push_back(id);
        const auto slot_of = [&](ProjectID id) -> const ScreenRect* {
            const auto found = std::ranges::find(reorder.order, id);
            const auto index = static_cast<std::size_t>(found - reorder.order.begin());
            return index < reorder.slots.size() ? &reorder.slots[index] : nullptr;
        };
        const ScreenRect* dragged_slot = slot_of(reorder.dragged);
        const float half_width = dragged_slot ? std::max(dragged_slot->width(), 0.0f) * 0.5f : 0;
        const float x = pointer_.x - reorder.grab_offset.x + half_width;
        std::size_t index = 0;
        for (const ProjectID id : reduced)
            if (const ScreenRect* slot = slot_of(id); slot && (slot->min_x + slot->max_x) * 0.5f < x) ++index;
        CompositionReorder next = reorder;
        next.preview = reduced;
        next.preview.insert(next.preview.begin() + static_cast<std::ptrdiff_t>(index), reorder.dragged);
        next.last_pointer = pointer_;
        state_.gesture = std::move(next);
    }

    void operator()(const EntityMove& move) {
        const Project* project = find_project(move.project);
        const Entity* entity = project ? project->entities.find(move.entity) : nullptr;
        if (!entity) return;
        Position world = plus(move.position, canvas_delta(move.press));
        if (!input_.modifiers().control) {
            SnappedMove snapped = snap_entity_move(*project, move.entity, world, zoom_);
            world = snapped.position;
            if (!snapped.guides.empty())
                state_.snap_guides = ProjectSnapGuides{std::move(snapped.guides), move.project};
        }
        const auto local = world_to_parent_space(move.parent, world);
        if (!local) return;
        Transform transform = entity->transform;
        transform.position = *local;
        changes_.entity_transforms.push_back({move.project, move.entity, transform});
    }

    void operator()(const GroupMove& move) {
        const Project* project = find_project(move.project);
        const Group* group = project ? project->groups.find(move.group) : nullptr;
        if (!group) return;
        const Position delta = canvas_delta(move.press);
        const auto local = world_to_parent_space(
            {{}, move.parent.scale, move.parent.scale_x, move.parent.scale_y, move.parent.rotation, 1}, delta);
        if (!local) return;
        Transform transform = group->transform;
        transform.position = plus(move.position, *local);
        changes_.group_transforms.push_back({move.project, move.group, transform});
    }

    void operator()(const SelectionMove& move) {
        const Position delta = canvas_delta(move.press);
        arrange(move.set, editor_core::Translate{delta.x, delta.y});
    }

    void operator()(const SelectionScale& scale) {
        if (!input_.canvas_rect.contains(pointer_)) return;
        const Position q = project_point(scale.set.project);
        const float distance = std::hypot(q.x - scale.pivot.x, q.y - scale.pivot.y);
        arrange(scale.set, editor_core::Scale{distance / scale.press_distance, scale.pivot.x, scale.pivot.y});
    }

    void operator()(const SelectionRotate& rotation) {
        if (!input_.canvas_rect.contains(pointer_)) return;
        const Position q = project_point(rotation.set.project);
        float angle = std::atan2(q.y - rotation.pivot.y, q.x - rotation.pivot.x) - rotation.press_angle;
        if (input_.modifiers().shift) angle = std::round(angle / angle_step) * angle_step;
        arrange(rotation.set, editor_core::Rotate{angle, rotation.pivot.x, rotation.pivot.y});
    }

    void operator()(const ImageResize& resize) {
        const Transform& local = resize.transform;
        const float reach = std::max(
            std::hypot(pointer_.x - resize.screen_anchor.x, pointer_.y - resize.screen_anchor.y), resize_minimum);
        const float magnitude = std::max(std::abs(local.scale) * reach / std::max(resize.press_distance, 1.0f), 0.001f);
        Transform next = local;
        next.scale = std::copysign(magnitude, local.scale);
        // The anchor stays put: its offset is scaled on both axes, per-axis scales included.
        const Transform world = compose_transforms(resize.parent, next);
        const Position offset = rotate(
            {resize.local_anchor.x * world.scale * world.scale_x, resize.local_anchor.y * world.scale * world.scale_y},
            world.rotation);
        const auto position = world_to_parent_space(resize.parent, minus(resize.anchor, offset));
        if (!position) return;
        next.position = *position;
        changes_.entity_transforms.push_back({resize.project, resize.entity, next});
    }

    void operator()(const ShapeResize& resize) {
        const auto box =
            resized_box(resize.project, resize.transform, resize.parent, resize.bounds, resize.handle, false);
        // A layer scaled almost flat puts the pointer beyond every float in its own units; no shape fits there.
        if (!box || !is_valid_size(Size{box->width(), box->height()})) return;
        const ShapeGeometry geometry = resize_shape_geometry(resize.geometry, box->width(), box->height());
        const LocalBox bounds = editor_canvas::shape_local_bounds(geometry);
        const auto transform = anchored(resize.transform, resize.parent, resize.anchor,
                                        handle_point(bounds, opposite_handle(resize.handle)));
        if (transform) changes_.shape_resizes.push_back({geometry, resize.project, resize.entity, *transform});
    }

    void operator()(const TextBoxResize& resize) {
        const LocalBox press{{0, 0}, {resize.size.width, resize.size.height}};
        const auto box = resized_box(resize.project, resize.transform, resize.parent, press, resize.handle, true);
        if (!box) return;
        const LocalBox next{{0, 0}, {box->width(), box->height()}};
        const auto transform = anchored(resize.transform, resize.parent, resize.anchor,
                                        handle_point(next, opposite_handle(resize.handle)));
        if (transform)
            changes_.text_boxes.push_back({resize.project, resize.entity, next.width(), next.height(), *transform});
    }

    void operator()(const PenHandleDrag& drag) {
        if (!state_.pen_path) {
            state_.gesture.reset();
            return;
        }
        const Project* project = find_project(state_.pen_path->project);
        if (!project) {
            state_.pen_path.reset();
            state_.gesture.reset();
            return;
        }
        if (drag.node >= state_.pen_path->nodes.size()) return;
        PathNode& node = state_.pen_path->nodes[drag.node];
        const Position q = project_point_of(*project);
        const Position d = minus(q, node.position);
        constexpr float tiny = 1.1920929e-7f;
        if (std::abs(d.x) <= tiny && std::abs(d.y) <= tiny) return;
        node.out_handle = q;
        node.in_handle = minus(node.position, d);
    }

    void operator()(const PathNodeDrag& drag) {
        const Project* project = find_project(drag.project);
        if (!project || !project->entities.find(drag.entity)) return;
        const auto world = node_world_transform(*project, drag.entity);
        if (!world) return;
        const auto local = project_point_to_entity_local(*world, project_point_of(*project));
        if (!local || drag.contour >= drag.path.subpaths.size()) return;
        PathGeometry path = drag.path;
        auto& nodes = path.subpaths[drag.contour].nodes;
        if (drag.node >= nodes.size()) return;
        PathNode& node = nodes[drag.node];
        switch (drag.part) {
        case PathNodePart::OutHandle: node.out_handle = *local; break;
        case PathNodePart::InHandle: node.in_handle = *local; break;
        default: {
            const Position d = minus(*local, drag.grab);
            node.position = plus(node.position, d);
            if (node.in_handle) node.in_handle = plus(*node.in_handle, d);
            if (node.out_handle) node.out_handle = plus(*node.out_handle, d);
        }
        }
        changes_.geometry_updates.push_back({drag.project, drag.entity, std::move(path)});
    }

private:
    const Project* find_project(ProjectID id) const { return input_.scene->projects.find(id); }

    Position canvas_delta(Position press) const {
        return {(pointer_.x - press.x) / zoom_, (pointer_.y - press.y) / zoom_};
    }

    Position project_point_of(const Project& project) const {
        return minus(state_.view.to_world(pointer_, centre_), project.frame.min);
    }
    Position project_point(ProjectID id) const {
        const Project* project = find_project(id);
        return project ? project_point_of(*project) : state_.view.to_world(pointer_, centre_);
    }

    void arrange(const SelectionTransformSet& set, const editor_core::ArrangeCommand& command) {
        TransformBatch batch{set.project, {}};
        if (auto result = editor_core::arrange_selection(set, command)) {
            for (const editor_core::NodePlacement& placement : result->placements)
                batch.transforms.push_back({placement.transform, placement.node});
        } else if (usable(command)) {
            // Back where it started nothing changes; the press values are written so that they replace the last
            // other result of the drag.
            for (const editor_core::ArrangementTarget& target : set.targets)
                batch.transforms.push_back({target.local, target.node});
        } else {
            return;
        }
        changes_.entity_transform_batches.push_back(std::move(batch));
    }

    static bool usable(const editor_core::ArrangeCommand& command) {
        return match(
            command,
            [](const editor_core::Translate& move) { return std::isfinite(move.dx) && std::isfinite(move.dy); },
            [](const editor_core::Scale& scale) {
                return std::isfinite(scale.factor) && scale.factor > 0 && std::isfinite(scale.pivot_x) &&
                       std::isfinite(scale.pivot_y);
            },
            [](const editor_core::Rotate& rotation) {
                return std::isfinite(rotation.angle) && std::isfinite(rotation.pivot_x) &&
                       std::isfinite(rotation.pivot_y);
            },
            [](const auto&) { return false; });
    }

    /// The box at press with the handle's edges following the pointer in the entity's local units. Text boxes
    /// keep their origin at (0, 0).
    std::optional<LocalBox> resized_box(ProjectID id, const Transform& local, const Transform& parent,
                                        const LocalBox& press, ResizeHandle handle, bool from_origin) const {
        const Project* project = find_project(id);
        if (!project) return std::nullopt;
        const Transform world = compose_transforms(parent, local);
        const float sx = world.scale * world.scale_x, sy = world.scale * world.scale_y;
        if (sx == 0 || sy == 0) return std::nullopt;
        const Position turned = rotate(minus(project_point_of(*project), world.position), -world.rotation);
        const Position l{turned.x / sx, turned.y / sy};
        const float minimum = resize_minimum / (std::max(std::abs(world.scale), 1e-6f) * std::max(zoom_, 1e-6f));
        if (!from_origin) return drag_box_edges(press, handle, l, minimum);
        const MovedEdges moved = edges_of(handle);
        float width = press.width(), height = press.height();
        if (moved.left) width = std::max(press.width() - l.x, minimum);
        if (moved.right) width = std::max(l.x, minimum);
        if (moved.top) height = std::max(press.height() - l.y, minimum);
        if (moved.bottom) height = std::max(l.y, minimum);
        return LocalBox{{0, 0}, {width, height}};
    }

    /// The local transform whose content point `local_anchor` lands on `anchor` (project space).
    static std::optional<Transform> anchored(const Transform& local, const Transform& parent, Position anchor,
                                             Position local_anchor) {
        const Transform world = compose_transforms(parent, local);
        const Position offset =
            rotate({local_anchor.x * world.scale * world.scale_x, local_anchor.y * world.scale * world.scale_y},
                   world.rotation);
        const auto position = world_to_parent_space(parent, minus(anchor, offset));
        if (!position) return std::nullopt;
        Transform next = local;
        next.position = *position;
        return next;
    }

    CanvasState& state_;
    const CanvasInput& input_;
    CanvasChanges& changes_;
    Position pointer_, centre_;
    float zoom_;
};

std::optional<SelectionItem> gesture_target(const CanvasGesture& gesture) {
    return match(
        gesture, [](const ProjectMove& move) -> std::optional<SelectionItem> { return move.project; },
        [](const ProjectResize& resize) -> std::optional<SelectionItem> { return resize.project; },
        [](const MarkMove& move) -> std::optional<SelectionItem> { return move.mark; },
        [](const EntityMove& move) -> std::optional<SelectionItem> {
            return LayerItem{move.project, move.entity};
        },
        [](const GroupMove& move) -> std::optional<SelectionItem> {
            return LayerItem{move.project, move.group};
        },
        [](const ImageResize& resize) -> std::optional<SelectionItem> {
            return LayerItem{resize.project, resize.entity};
        },
        [](const ShapeResize& resize) -> std::optional<SelectionItem> {
            return LayerItem{resize.project, resize.entity};
        },
        [](const TextBoxResize& resize) -> std::optional<SelectionItem> {
            return LayerItem{resize.project, resize.entity};
        },
        [](const PathNodeDrag& drag) -> std::optional<SelectionItem> {
            return LayerItem{drag.project, drag.entity};
        },
        [](const EntityGizmo& drag) -> std::optional<SelectionItem> {
            return LayerItem{drag.project, drag.entity};
        },
        [](const LightGizmo& drag) -> std::optional<SelectionItem> { return drag.project; },
        [](const CameraGizmo& drag) -> std::optional<SelectionItem> { return drag.project; },
        [](const CameraTargetMove& drag) -> std::optional<SelectionItem> { return drag.project; },
        [](const auto&) -> std::optional<SelectionItem> { return std::nullopt; });
}

const SelectionTransformSet* selection_set(const CanvasGesture& gesture) {
    if (const auto* move = std::get_if<SelectionMove>(&gesture)) return &move->set;
    if (const auto* scale = std::get_if<SelectionScale>(&gesture)) return &scale->set;
    if (const auto* rotation = std::get_if<SelectionRotate>(&gesture)) return &rotation->set;
    return nullptr;
}

bool item_blocked(const CanvasInput& input, const SelectionItem& item) {
    if (input.editing_blocked(item)) return true;
    const auto* layer = std::get_if<LayerItem>(&item);
    if (!layer) return false;
    const Project* project = input.scene->projects.find(layer->project);
    return project && is_node_locked(*project, layer->node);
}

bool gesture_blocked(const CanvasInput& input, const CanvasGesture& gesture) {
    if (const auto* reorder = std::get_if<CompositionReorder>(&gesture))
        return input.extra_item_filter(SelectionItem{reorder->dragged});
    if (const SelectionTransformSet* set = selection_set(gesture))
        return std::ranges::any_of(set->targets, [&](const editor_core::ArrangementTarget& target) {
            return item_blocked(input, LayerItem{set->project, target.node});
        });
    const auto target = gesture_target(gesture);
    return target && item_blocked(input, *target);
}

} // namespace

std::optional<Position> world_to_parent_space(const Transform& parent, Position world) {
    const float sx = parent.scale * parent.scale_x, sy = parent.scale * parent.scale_y;
    if (sx == 0 || sy == 0) return std::nullopt;
    const Position turned = rotate(minus(world, parent.position), -parent.rotation);
    return Position{turned.x / sx, turned.y / sy};
}

std::optional<Position> project_point_to_entity_local(const Transform& transform, Position point) {
    return world_to_parent_space(transform, point);
}

void transform_handles(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, Position pointer) {
    if (!state.gesture) return;
    const CanvasGesture gesture = *state.gesture;
    if (gesture_blocked(input, gesture)) {
        state.gesture.reset();
        state.snap_guides.reset();
        changes.commit = true;
        return;
    }
    state.snap_guides.reset();
    std::visit(GestureUpdate{state, input, changes, pointer}, gesture);
}

} // namespace corvane::editor_canvas
