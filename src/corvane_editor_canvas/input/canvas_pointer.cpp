#include "corvane_editor_canvas/input/canvas_pointer.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/canvas_interaction.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/gestures/gesture_updates.hpp"
#include "corvane_editor_canvas/input/pen_tool.hpp"
#include "corvane_editor_canvas/input/text_editing.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_editor_core/selection/selection_lock.hpp"

#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;
using editor_core::Tool;
using ui::KeyKind;
using ui::PointerButtonKind;
using ui::PressState;

Position to_position(ui::UiVec2 point) { return {point.x, point.y}; }

bool is_path_entity(const CanvasInput& input, ProjectID project, EntityID entity) {
    return path_geometry_of(input.scene->projects, project, entity).has_value();
}

bool primary_is(const CanvasInput& input, ProjectID project, EntityID entity) {
    return input.primary == SelectionItem{LayerItem{project, entity}};
}

class PointerPass {
public:
    PointerPass(CanvasState& state, const CanvasInput& input, CanvasChanges& changes)
        : state_(state), input_(input), changes_(changes) {}

    void run() {
        check_text_edit();
        check_node_editing();
        for (const ui::InputEvent& event : input_.frame_input->events) handle(event);
    }

private:
    void check_text_edit() {
        const auto& edit = state_.text_edit;
        if (!edit) return;
        const Project* project = input_.scene->projects.find(edit->project);
        const Entity* entity = project ? project->entities.find(edit->entity) : nullptr;
        if (!entity || !entity->visible || !entity->text()) {
            state_.text_edit.reset();
            return;
        }
        const SelectionItem item = LayerItem{edit->project, edit->entity};
        if (input_.editing_blocked(item) || editor_core::is_selection_item_locked(item, *input_.scene)) end_text_edit();
    }

    void end_text_edit() { end_text_edit_with_commit(state_, changes_); }

    /// A press on the edited text places the caret, unless an input method is composing; true when taken.
    bool text_edit_press(Position point) {
        const CanvasTextEdit& edit = *state_.text_edit;
        if (!input_.canvas_rect.contains(point) || input_.covered_by_ui(point)) return false;
        const auto local = entity_point_under_pointer(state_, input_, edit.project, edit.entity, point);
        if (!local) return false;
        if (edit.editor && !(edit.editor->composition() && !edit.editor->composition()->empty())) {
            state_.text_edit->editor->move_caret_to_point({local->x, local->y}, *input_.text_context);
            ++state_.text_edit_counter;
        }
        return true;
    }

    void check_node_editing() {
        if (input_.active_tool != Tool::Pen && state_.path_node_edit) {
            const PathNodeEdit edit = *state_.path_node_edit;
            const bool survives = input_.active_tool == Tool::Cursor && primary_is(input_, edit.project, edit.entity) &&
                                  is_path_entity(input_, edit.project, edit.entity);
            if (!survives) {
                if (state_.pen_path) finish_pen_path(state_, input_, false, changes_);
                end_node_drag();
                state_.path_node_edit.reset();
                state_.selected_path_node.reset();
            }
        }
        if (const auto& node = state_.selected_path_node)
            if (!primary_is(input_, node->project, node->entity) ||
                !is_path_entity(input_, node->project, node->entity))
                state_.selected_path_node.reset();
        if (input_.active_tool == Tool::Pen) state_.path_node_edit.reset();
        // Leaving the pen tool finishes the path in progress.
        if (input_.active_tool != Tool::Pen && state_.pen_path) finish_pen_path(state_, input_, false, changes_);
    }

    void end_node_drag() {
        if (state_.gesture && std::holds_alternative<PathNodeDrag>(*state_.gesture)) {
            state_.gesture.reset();
            changes_.commit = true;
        }
    }

    void handle(const ui::InputEvent& event) {
        if (state_.text_edit && text_edit_event(state_, input_, changes_, event, swallow_line_break_)) return;
        if (const auto* key = std::get_if<ui::input::Key>(&event); key && key->state == PressState::Pressed)
            if (canvas_key(*key)) return;
        match(
            event,
            [&](const ui::input::PointerMoved& moved) {
                state_.pointer_inside = true;
                state_.pointer = to_position(moved.position);
                transform_handles(state_, input_, changes_, state_.pointer);
            },
            [&](const ui::input::PointerButton& button) {
                state_.pointer_inside = true;
                state_.pointer = to_position(button.position);
                if (button.state == PressState::Pressed)
                    press(button);
                else
                    release(button);
            },
            [&](const ui::input::PointerLeft&) { state_.pointer_inside = false; },
            [&](const ui::input::ScrollLines& scroll) {
                if (spatial_navigation(state_.pointer)) {
                    if (state_.pointer_inside && std::isfinite(scroll.delta.x) && std::isfinite(scroll.delta.y))
                        dolly_spatial_camera(state_, std::exp(-wheel_zoom_rate * scroll.delta.y));
                    return;
                }
                if (view_may_move(state_.pointer) && std::isfinite(scroll.delta.y))
                    zoom_view_about(state_.view, state_.pointer, input_.canvas_centre(),
                                    std::exp(wheel_zoom_rate * scroll.delta.y));
            },
            [&](const ui::input::Scroll& scroll) {
                if (!std::isfinite(scroll.delta.x) || !std::isfinite(scroll.delta.y)) return;
                if (state_.spatial_view) {
                    if (!spatial_navigation(state_.pointer) || !state_.pointer_inside) return;
                    const document::Camera3d& camera = state_.spatial_view->camera;
                    store_spatial_camera(state_, input_.modifiers().shift
                                                     ? pan_camera(camera, scroll.delta.x, scroll.delta.y)
                                                     : orbit_camera(camera, scroll.delta.x, scroll.delta.y));
                    return;
                }
                if (!view_may_move(state_.pointer)) return;
                state_.view.pan = {state_.view.pan.x - scroll.delta.x / state_.view.zoom,
                                   state_.view.pan.y - scroll.delta.y / state_.view.zoom};
            },
            [&](const ui::input::Zoom& zoom) {
                const Position at = to_position(zoom.position);
                if (!std::isnormal(zoom.factor) || zoom.factor < 0 || !std::isfinite(at.x) || !std::isfinite(at.y))
                    return;
                if (state_.spatial_view) {
                    if (!spatial_navigation(at)) return;
                    state_.pointer_inside = true;
                    state_.pointer = at;
                    dolly_spatial_camera(state_, 1 / zoom.factor);
                    return;
                }
                state_.pointer_inside = true;
                state_.pointer = at;
                if (view_may_move(at)) zoom_view_about(state_.view, at, input_.canvas_centre(), zoom.factor);
            },
            [&](const ui::input::Key& key) {
                if (key.state == PressState::Pressed && key.key.kind == KeyKind::Escape) general_escape();
            },
            [&](const ui::input::WindowFocus& focus) {
                if (!focus.focused) focus_lost();
            },
            [](const auto&) {});
    }

    /// The 3D view's camera moves for events over the canvas, outside the inset and not under the UI.
    bool spatial_navigation(Position point) const {
        return state_.spatial_view && input_.canvas_rect.contains(point) && !input_.covered_by_ui(point) &&
               !spatial_inset_contains(state_, input_, point);
    }

    bool view_may_move(Position point) const {
        if (!state_.pointer_inside || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
        if (state_.gesture && !std::holds_alternative<ViewPan>(*state_.gesture)) return false;
        return input_.canvas_rect.contains(point) && !input_.covered_by_ui(point);
    }

    /// The canvas's own keys; true when the key was taken.
    bool canvas_key(const ui::input::Key& key) {
        const KeyKind kind = key.key.kind;
        if ((kind == KeyKind::Backspace || kind == KeyKind::Delete) && state_.selected_path_node) {
            delete_selected_path_node(state_, input_, changes_);
            return true;
        }
        if (kind == KeyKind::Enter && state_.pen_path) {
            finish_pen_path(state_, input_, false, changes_);
            return true;
        }
        if (kind == KeyKind::Escape) {
            if (state_.pen_path) {
                state_.pen_path.reset();
                state_.gesture.reset();
                state_.pen_click.reset();
                return true;
            }
            if (state_.selected_path_node) {
                state_.selected_path_node.reset();
                end_node_drag();
                return true;
            }
            if (state_.path_node_edit) {
                state_.path_node_edit.reset();
                return true;
            }
            return false;
        }
        const ui::ModifierFlags& held = key.modifiers;
        const auto letter = key.key.ascii_character();
        if (kind != KeyKind::Character || !letter || held.command || held.control || held.alt) return false;
        if (state_.text_edit || input_.active_tool != Tool::Cursor || state_.pen_path || state_.path_node_edit)
            return false;
        using editor_core::SpatialGizmoMode;
        switch (*letter) {
        case 'w': state_.spatial.gizmo_mode = SpatialGizmoMode::Translate; return true;
        case 'e': state_.spatial.gizmo_mode = SpatialGizmoMode::Rotate; return true;
        case 'r': state_.spatial.gizmo_mode = SpatialGizmoMode::Scale; return true;
        default: return false;
        }
    }

    void press(const ui::input::PointerButton& button) {
        const Position point = state_.pointer;
        const bool outside = !input_.canvas_rect.contains(point) || input_.covered_by_ui(point);
        if (button.button == PointerButtonKind::Left) {
            state_.snap_guides.reset();
            if (!state_.text_edit && outside) state_.last_press.target.reset();
            if (state_.text_edit) {
                if (text_edit_press(point)) return;
                end_text_edit();
            }
        }
        if (outside) return;
        if (spatial_inset_contains(state_, input_, point)) {
            state_.last_press.target.reset();
            state_.gesture.reset();
            return;
        }
        if (button.button == PointerButtonKind::Left) {
            switch (input_.active_tool) {
            case Tool::Hand:
                state_.last_press.target.reset();
                state_.gesture = ViewPan{button.button, static_cast<std::uint16_t>(button.button), point};
                return;
            case Tool::Pen: return pen_press(state_, input_, changes_, point);
            case Tool::Cursor: state_.gesture.reset(); return select_press(state_, input_, changes_, point);
            }
        }
        if (button.button != PointerButtonKind::Middle) return;
        if (const auto& view = state_.spatial_view) {
            state_.last_press.target.reset();
            state_.gesture = SpatialCameraDrag{view->project, point, view->camera, input_.modifiers().shift};
            return;
        }
        state_.gesture = ViewPan{button.button, static_cast<std::uint16_t>(button.button), point};
    }

    void release(const ui::input::PointerButton& button) {
        if (!state_.gesture) return;
        const CanvasGesture& gesture = *state_.gesture;
        if (const auto* pan = std::get_if<ViewPan>(&gesture)) {
            if (button.button != pan->button) return;
        } else if (std::holds_alternative<SpatialCameraDrag>(gesture)) {
            if (button.button != PointerButtonKind::Middle) return;
        } else if (button.button != PointerButtonKind::Left) {
            return;
        }
        bool commit = gesture_needs_commit(gesture);
        if (const auto* reorder = std::get_if<CompositionReorder>(&gesture)) {
            if (reorder->preview != reorder->order) changes_.composition_order = reorder->preview;
            // The overlay of this frame shows every member settled in its new slot.
            CompositionReorder settled = *reorder;
            settled.display.clear();
            for (std::size_t i = 0; i < settled.preview.size() && i < settled.slots.size(); ++i)
                settled.display.emplace_back(settled.preview[i], settled.slots[i]);
            state_.reorder_snapshot = std::move(settled);
        }
        if (const auto* move = std::get_if<CompositionMove>(&gesture); move && !move->moved) {
            changes_.rewind_composition = move->head;
            commit = false;
        }
        state_.gesture.reset();
        state_.snap_guides.reset();
        if (commit) changes_.commit = true;
    }

    void general_escape() {
        if (state_.spatial_view && !state_.gesture) {
            changes_.close_spatial_view = true;
            return;
        }
        auto gesture = std::exchange(state_.gesture, std::nullopt);
        if (gesture && gesture_needs_commit(*gesture))
            changes_.commit = true;
        else
            state_.selected_marker.reset();
        state_.snap_guides.reset();
    }

    void focus_lost() {
        if (auto gesture = std::exchange(state_.gesture, std::nullopt); gesture && gesture_needs_commit(*gesture))
            changes_.commit = true;
        state_.snap_guides.reset();
    }

    CanvasState& state_;
    const CanvasInput& input_;
    CanvasChanges& changes_;
    bool swallow_line_break_ = false;
};

} // namespace

bool pick_path_node_part(CanvasState& state, const CanvasInput& input, Position pointer) {
    const auto* layer = std::get_if<LayerItem>(&input.primary);
    if (!layer || !layer->node.is_entity()) return false;
    const EntityID entity_id = *layer->node.entity();
    const auto path = path_geometry_of(input.scene->projects, layer->project, entity_id);
    if (!path || path->subpaths.empty()) return false;
    const Project& project = *input.scene->projects.find(layer->project);
    const auto world = node_world_transform(project, entity_id);
    if (!world) return false;
    struct Candidate {
        std::size_t contour, node;
        PathNodePart part;
        float distance;
    };
    std::optional<Candidate> best;
    for (std::size_t c = 0; c < path->subpaths.size(); ++c)
        for (std::size_t n = 0; n < path->subpaths[c].nodes.size(); ++n) {
            const PathNode& node = path->subpaths[c].nodes[n];
            const std::array<std::pair<std::optional<Position>, PathNodePart>, 3> parts{
                {{node.position, PathNodePart::Anchor},
                 {node.in_handle, PathNodePart::InHandle},
                 {node.out_handle, PathNodePart::OutHandle}}};
            for (const auto& [local, part] : parts) {
                if (!local) continue;
                const Position placed = transform_local_point(*world, *local);
                const Position screen = state.view.to_screen(
                    {placed.x + project.frame.min.x, placed.y + project.frame.min.y}, input.canvas_centre());
                const float reach = std::hypot(screen.x - pointer.x, screen.y - pointer.y);
                if (reach <= path_node_tolerance && (!best || reach < best->distance)) best = {c, n, part, reach};
            }
        }
    if (!best) return false;
    if (input.editing_blocked(input.primary) || editor_core::is_selection_item_locked(input.primary, *input.scene))
        return true;
    if (!input.canvas_rect.contains(pointer)) return true;
    const Position world_point = state.view.to_world(pointer, input.canvas_centre());
    const auto grab = project_point_to_entity_local(
        *world, {world_point.x - project.frame.min.x, world_point.y - project.frame.min.y});
    if (!grab) return true;
    state.selected_path_node = SelectedPathNode{layer->project, entity_id, best->contour, best->node, best->part};
    state.gesture = PathNodeDrag{*path, layer->project, entity_id, best->contour, best->node, *grab, best->part};
    return true;
}

void canvas_pointer(CanvasState& state, const CanvasInput& input, CanvasChanges& changes) {
    PointerPass(state, input, changes).run();
}

} // namespace corvane::editor_canvas
