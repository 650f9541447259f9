#include "corvane_editor_canvas/canvas_frame.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/input/canvas_pointer.hpp"
#include "corvane_editor_canvas/input/text_editing.hpp"
#include "corvane_editor_canvas/overlay/canvas_overlay.hpp"
#include "corvane_editor_canvas/overlay/canvas_tooltip.hpp"
#include "corvane_editor_canvas/overlay/overlay_primitives.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/handle_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr float fit_request_margin = 64;
constexpr float spatial_fit_margin = 18;
constexpr float checker_cell = 144; ///< World units of one primary checker cell.
constexpr float ime_margin_factor = 1.8f;
constexpr float default_font_size = 16;
/// Project generations count up from 1 and never come near it.
constexpr std::uint64_t preview_generation_bit = std::uint64_t{1} << 63;

struct CheckerColours {
    ui::Rgba first, second;
};
constexpr CheckerColours dark_checker{{23 / 255.0f, 23 / 255.0f, 23 / 255.0f, 1},
                                      {31 / 255.0f, 31 / 255.0f, 31 / 255.0f, 1}};
constexpr CheckerColours light_checker{{230 / 255.0f, 230 / 255.0f, 226 / 255.0f, 1},
                                       {218 / 255.0f, 218 / 255.0f, 213 / 255.0f, 1}};

ui::ShapePrimitive background(const CanvasState& state, const CanvasInput& input) {
    if (state.spatial_view) {
        ui::ShapePrimitive plain;
        plain.rect = plain.clip = to_ui(input.canvas_rect);
        plain.fill = input.dark_theme ? ui::Rgba{0.055f, 0.061f, 0.072f, 1} : ui::Rgba{0.72f, 0.74f, 0.77f, 1};
        return plain;
    }
    const CheckerColours& colours = input.dark_theme ? dark_checker : light_checker;
    const Position origin = state.view.to_screen({0, 0}, input.canvas_centre());
    ui::ShapePrimitive primitive;
    primitive.shape = ui::shape::NestedChecker{checker_cell * state.view.zoom, {origin.x, origin.y}, colours.second};
    primitive.rect = primitive.clip = to_ui(input.canvas_rect);
    primitive.fill = colours.first;
    return primitive;
}

void honour_fit_request(CanvasState& state, const CanvasInput& input) {
    // A view moved under a drag would move what the drag holds away from the pointer: the request waits for its end.
    if (!state.view.fit_requested || state.gesture) return;
    state.view.fit_requested = false;
    const Project* project = input.scene->projects.find(state.view.fit_project);
    if (!project) return;
    const ScreenRect content{project->frame.min.x, project->frame.min.y, project->frame.max.x, project->frame.max.y};
    if (state.view.fit_only_out_of_view && view_shows(state.view, content, input.canvas_rect, input.visible_rect))
        return;
    fit_view_to_rect(state.view, content, input.canvas_rect, input.visible_rect, fit_request_margin);
}

/// A reorder drag whose projects are gone has nothing left to reorder.
void drop_stale_reorder(CanvasState& state, const CanvasInput& input) {
    const auto* reorder = state.gesture ? std::get_if<CompositionReorder>(&*state.gesture) : nullptr;
    if (reorder && std::ranges::any_of(reorder->order, [&](ProjectID id) { return !input.scene->projects.find(id); }))
        state.gesture.reset();
}

std::optional<TextOverride> text_override(const CanvasState& state, const CanvasChanges& changes) {
    if (const auto& edit = state.text_edit) {
        TextEntity text = edit->record;
        if (edit->editor) {
            // What an input method is composing shows, and the box grows with it, though neither is stored.
            text.content = edit->editor->text();
            fit_box_to_layout(text, edit->editor->layout());
        }
        return TextOverride{edit->project, edit->entity, std::move(text), state.text_edit_counter};
    }
    if (const auto& commit = changes.text_commit)
        return TextOverride{commit->project, commit->entity, commit->text, state.text_edit_counter};
    return std::nullopt;
}

/// The caret widened by a margin above and below, so that the input method's candidates do not cover the line.
std::optional<ScreenRect> ime_area(const CanvasState& state, const CanvasInput& input) {
    const auto& edit = state.text_edit;
    if (!edit || !edit->editor) return std::nullopt;
    const Project* project = input.scene->projects.find(edit->project);
    const auto world =
        project && project->entities.find(edit->entity) ? node_world_transform(*project, edit->entity) : std::nullopt;
    if (!world) return std::nullopt;
    const float size = edit->record.style.font_size;
    const float margin = ime_margin_factor * (std::isfinite(size) && size > 0 ? size : default_font_size);
    const Rect caret = edit->editor->caret_rect();
    const float top = std::max(static_cast<float>(caret.y0) - margin, 0.0f);
    const float bottom = static_cast<float>(caret.y1) + margin;
    const float left = static_cast<float>(caret.x0), right = static_cast<float>(caret.x1);
    std::optional<ScreenRect> area;
    for (const Position corner :
         {Position{left, top}, Position{right, top}, Position{right, bottom}, Position{left, bottom}}) {
        const Position placed = transform_local_point(*world, corner);
        const Position screen = state.view.to_screen({placed.x + project->frame.min.x, placed.y + project->frame.min.y},
                                                     input.canvas_centre());
        if (!area) area = ScreenRect{screen.x, screen.y, screen.x, screen.y};
        area->min_x = std::min(area->min_x, screen.x), area->max_x = std::max(area->max_x, screen.x);
        area->min_y = std::min(area->min_y, screen.y), area->max_y = std::max(area->max_y, screen.y);
    }
    return area;
}

bool pointer_over_canvas(const CanvasState& state, const CanvasInput& input) {
    return state.pointer_inside && input.canvas_rect.contains(state.pointer) && !input.covered_by_ui(state.pointer);
}

std::optional<EntityHit> hovered_entity(CanvasState& state, const CanvasInput& input) {
    if (input.active_tool != editor_core::Tool::Cursor || state.gesture || !pointer_over_canvas(state, input) ||
        spatial_inset_contains(state, input, state.pointer))
        return std::nullopt;
    return hit_test_entity_at_point(state.view.zoom, input.scene->projects,
                                    state.view.to_world(state.pointer, input.canvas_centre()), state.placements,
                                    state.projections, input.project_generation);
}

/// Whether the overlay may offer handles on the primary item: editing is allowed, and it is neither blocked nor
/// locked. A primary whose project is gone counts as editable.
bool primary_editable(const CanvasInput& input) {
    if (!input.editing_allowed || input.editing_blocked(input.primary)) return false;
    const auto* layer = std::get_if<LayerItem>(&input.primary);
    if (!layer) return true;
    const Project* project = input.scene->projects.find(layer->project);
    return !project || !is_node_locked(*project, layer->node);
}

CanvasOverlayInputs overlay_inputs(const CanvasInput& input, std::optional<EntityHit> hover) {
    // While editing is not allowed the selection is still outlined; only its handles wait for editing.
    return {.selection = input.selection,
            .primary = input.primary,
            .tool = input.active_tool,
            .hover = hover,
            .dark_theme = input.dark_theme,
            .primary_editable = primary_editable(input)};
}

CanvasCursor gizmo_cursor(GizmoHandle handle) {
    switch (handle.kind) {
    case GizmoHandleKind::Rotate: return CanvasCursor::Unset;
    case GizmoHandleKind::Scale: return CanvasCursor::ResizeNwse;
    default: return CanvasCursor::Default;
    }
}

CanvasCursor gesture_cursor(const CanvasGesture& gesture) {
    return match(
        gesture, [](const ProjectResize& resize) { return resize_cursor(resize.handle); },
        [](const SelectionScale& scale) { return resize_cursor(scale.handle); },
        [](const ImageResize& resize) { return resize_cursor(resize.handle); },
        [](const ShapeResize& resize) { return resize_cursor(resize.handle); },
        [](const TextBoxResize& resize) { return resize_cursor(resize.handle); },
        [](const SelectionRotate&) { return CanvasCursor::Unset; },
        [](const EntityGizmo& drag) { return gizmo_cursor(drag.gizmo.handle); },
        [](const LightGizmo& drag) { return gizmo_cursor(drag.gizmo.handle); },
        [](const CameraGizmo& drag) { return gizmo_cursor(drag.gizmo.handle); },
        [](const auto&) { return CanvasCursor::Default; });
}

CanvasCursor idle_cursor(const CanvasState& state, const CanvasInput& input) {
    if (!pointer_over_canvas(state, input)) return CanvasCursor::Default;
    if (!std::holds_alternative<std::monostate>(input.primary) && !item_may_be_edited(input, input.primary))
        return CanvasCursor::Default;
    for (const SelectionItem& item : input.selection)
        if (std::holds_alternative<LayerItem>(item) && !item_may_be_edited(input, item)) return CanvasCursor::Default;
    const Scene& scene = *input.scene;
    if (auto gizmo = start_gizmo_gesture(state, scene.projects, input.primary, state.pointer, input.canvas_centre()))
        return gesture_cursor(*gizmo);
    if (start_rotate_gesture(state, scene, input.canvas_rect, input.primary, input.selection, state.pointer))
        return CanvasCursor::Unset;
    if (!input.selection.empty()) {
        if (auto scale = start_selection_resize_gesture(state, scene, input.canvas_rect, input.primary, input.selection,
                                                        state.pointer))
            return resize_cursor(scale->handle);
        return CanvasCursor::Default;
    }
    if (auto resize = start_item_resize_gesture(state, scene, input.primary, input.canvas_centre(), state.pointer))
        return gesture_cursor(*resize);
    return CanvasCursor::Default;
}

/// Eases the members of a reorder drag towards their slots in the order being built; the dragged one follows the
/// pointer. True while any of them is still on its way.
bool animate_reorder(CanvasState& state, const CanvasInput& input) {
    auto* reorder = state.gesture ? std::get_if<CompositionReorder>(&*state.gesture) : nullptr;
    if (!reorder) return false;
    constexpr float settle_rate = 18, close_enough = 0.1f;
    const double now = input.frame_input->time;
    const float dt = static_cast<float>(std::clamp(now - reorder->last_animation_time, 0.0, 0.1));
    reorder->last_animation_time = now;
    const float blend = std::clamp(1 - std::exp(-settle_rate * dt), 0.0f, 1.0f);
    const auto slot_in = [&](const std::vector<ProjectID>& order, ProjectID id) {
        const auto found = std::ranges::find(order, id);
        const std::size_t index = found == order.end() ? 0 : static_cast<std::size_t>(found - order.begin());
        return index < reorder->slots.size() ? reorder->slots[index] : ScreenRect{};
    };
    bool moving = false;
    for (auto& [id, rect] : reorder->display) {
        ScreenRect target;
        if (id == reorder->dragged) {
            target = slot_in(reorder->order, id);
            const float x = state.pointer.x - reorder->grab_offset.x, y = state.pointer.y - reorder->grab_offset.y;
            target = {x, y, x + target.width(), y + target.height()};
            rect = target;
            continue;
        }
        target = slot_in(reorder->preview, id);
        const auto ease = [&](float& value, float goal) {
            value += blend * (goal - value);
            if (std::abs(goal - value) > close_enough) moving = true;
        };
        ease(rect.min_x, target.min_x), ease(rect.min_y, target.min_y);
        ease(rect.max_x, target.max_x), ease(rect.max_y, target.max_y);
    }
    return moving;
}

/// The camera or light picked on the canvas stays only while its project is the primary item and still has it.
void validate_selected_marker(CanvasState& state, const CanvasInput& input) {
    const auto& picked = state.selected_marker;
    if (!picked) return;
    const Project* project = input.scene->projects.find(picked->project);
    const auto* light = std::get_if<LightID>(&picked->marker);
    const bool valid =
        input.primary == SelectionItem{picked->project} && project && (!light || project->lights_3d.find(*light));
    if (!valid) state.selected_marker.reset();
}

CanvasFrameOutput draw_canvas(CanvasState& state, const CanvasInput& live, Scene* preview) {
    CanvasInput input = live;
    if (preview) {
        // The copy is made anew every frame, but from the same project it holds the same entities: what is derived
        // from it is kept under a generation of its own, apart from the project's.
        input.scene = preview;
        input.document = &live.document_scene();
        input.project_generation = [&live](ProjectID id) -> std::optional<std::uint64_t> {
            const auto generation = live.project_generation(id);
            if (!generation) return std::nullopt;
            return *generation | preview_generation_bit;
        };
    }
    CanvasFrameOutput output;
    state.reorder_snapshot.reset();
    validate_selected_marker(state, input);
    honour_fit_request(state, input);
    canvas_pointer(state, input, output.changes);
    if (preview && state.spatial_view)
        if (Project* shown = preview->projects.find(state.spatial_view->project))
            shown->camera_3d = state.spatial_view->camera;
    drop_stale_reorder(state, input);
    output.animating = animate_reorder(state, input);
    output.text_override = text_override(state, output.changes);
    output.hovered = hovered_entity(state, input);
    output.tooltip = follow_button_hover(state, input, pointer_over_canvas(state, input) && !state.gesture);
    output.background.push(background(state, input));
    draw_canvas_overlay(state, input, *input.scene, overlay_inputs(input, output.hovered), output);
    output.ime_area = ime_area(state, input);
    if (input.active_tool == editor_core::Tool::Cursor)
        output.cursor = state.gesture ? gesture_cursor(*state.gesture) : idle_cursor(state, input);
    return output;
}

} // namespace

CanvasCursor resize_cursor(ResizeHandle handle) {
    constexpr CanvasCursor cursors[8]{CanvasCursor::ResizeNwse, CanvasCursor::ResizeVertical,
                                      CanvasCursor::ResizeNesw, CanvasCursor::ResizeHorizontal,
                                      CanvasCursor::ResizeNwse, CanvasCursor::ResizeVertical,
                                      CanvasCursor::ResizeNesw, CanvasCursor::ResizeHorizontal};
    return cursors[handle % 8];
}

CanvasFrameOutput canvas_frame(CanvasState& state, const CanvasInput& input) {
    if (state.spatial_view) {
        SpatialView& view = *state.spatial_view;
        const Project* project = input.scene->projects.find(view.project);
        if (!project || project->entities_3d.empty()) {
            exit_spatial_view(state);
        } else {
            if (view.fit == SpatialFit::Entered || !(view.fit_rect == input.canvas_rect)) {
                const ScreenRect content{project->frame.min.x, project->frame.min.y, project->frame.max.x,
                                         project->frame.max.y};
                fit_view_to_rect(state.view, content, input.canvas_rect, input.canvas_rect, spatial_fit_margin);
                view.fit = SpatialFit::Fitted;
                view.fit_rect = input.canvas_rect;
            }
            view.saved_camera = project->camera_3d;
            Scene preview = spatial_preview_scene(*input.scene, view);
            return draw_canvas(state, input, &preview);
        }
    }
    return draw_canvas(state, input, nullptr);
}

} // namespace corvane::editor_canvas
