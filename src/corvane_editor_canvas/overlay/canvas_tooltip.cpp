#include "corvane_editor_canvas/overlay/canvas_tooltip.hpp"

#include "corvane_document/scene/composition.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"

#include <algorithm>

namespace corvane::editor_canvas {
namespace {

using document::Position;
using document::ProjectID;

struct ButtonUnder {
    ProjectID project;
    CanvasButton button;
    ScreenRect box;
};

/// A button of the label row above a frame, as the overlay draws it: `left` is the 20-point cell it sits in.
ScreenRect label_button(const ScreenRect& frame, float left) {
    return {left + 2, frame.min_y - 22, left + 18, frame.min_y - 6};
}

/// The button a press at the point would press, tried in the order the press tries them.
std::optional<ButtonUnder> button_under(const CanvasState& state, const CanvasInput& input, Position point) {
    const document::ProjectMap& projects = input.scene->projects;
    const auto frame_of = [&](ProjectID id) {
        return project_screen_rect(*projects.find(id), state.view, input.canvas_centre());
    };
    if (const auto target = gizmo_target(projects, input.primary)) {
        const ScreenRect frame = frame_of(target->id);
        if (const auto mode = hit_gizmo_mode_button(frame, point)) {
            const CanvasButton button = *mode == editor_core::SpatialGizmoMode::Translate ? CanvasButton::MoveMode
                                        : *mode == editor_core::SpatialGizmoMode::Rotate  ? CanvasButton::RotateMode
                                                                                          : CanvasButton::ScaleMode;
            return ButtonUnder{target->id, button, gizmo_mode_button(frame, *mode)};
        }
    }
    if (const auto id = hit_plus_button(state, input, point)) {
        const ScreenRect frame = frame_of(*id);
        const float cy = (frame.min_y + frame.max_y) / 2;
        return ButtonUnder{*id, CanvasButton::AddLinked, {frame.max_x + 3, cy - 15, frame.max_x + 33, cy + 15}};
    }
    if (hit_composition_frame(state, input, point)) return std::nullopt;
    if (const auto id = hit_3d_button(state, input, point)) {
        const ScreenRect frame = frame_of(*id);
        const float left = frame.max_x - (composition_containing(*input.scene, *id).size() >= 2 ? 60 : 40);
        return ButtonUnder{*id, CanvasButton::Open3d, label_button(frame, left)};
    }
    if (const auto id = hit_play_button(state, input, point))
        return ButtonUnder{*id, CanvasButton::Play, label_button(frame_of(*id), frame_of(*id).min_x)};
    if (const auto id = hit_chain_grip(state, input, point))
        return ButtonUnder{*id, CanvasButton::ChainGrip, label_button(frame_of(*id), frame_of(*id).max_x - 40)};
    if (const auto id = hit_fit_button(state, input, point))
        return ButtonUnder{*id, CanvasButton::Fit, label_button(frame_of(*id), frame_of(*id).max_x - 20)};
    return std::nullopt;
}

} // namespace

const char* canvas_button_tooltip(CanvasButton button) {
    switch (button) {
    case CanvasButton::Play: return "Play project";
    case CanvasButton::Fit: return "Fit project in view";
    case CanvasButton::Open3d: return "Open in 3D view";
    case CanvasButton::ChainGrip: return "Drag to reorder";
    case CanvasButton::AddLinked: return "Add linked project";
    case CanvasButton::MoveMode: return "Move tool (W)";
    case CanvasButton::RotateMode: return "Rotate tool (E)";
    case CanvasButton::ScaleMode: return "Scale tool (R)";
    }
    return "";
}

std::optional<CanvasTooltip> follow_button_hover(CanvasState& state, const CanvasInput& input, bool pointer_free) {
    // What a press does often puts another button where the pointer rests: the plus of the project it added, or the
    // 3D button again once the 3D view it opened is closed. Until the pointer moves, that one keeps its tip away too.
    if (state.button_hover && state.button_hover->pressed && state.button_hover->pressed_at == state.pointer)
        return std::nullopt;
    // The buttons answer the select tool only, and the 3D view has none of them.
    const bool answers =
        pointer_free && !state.spatial_view && input.frame_input && input.active_tool == editor_core::Tool::Cursor;
    const auto over = answers ? button_under(state, input, state.pointer) : std::nullopt;
    if (!over) {
        state.button_hover.reset();
        return std::nullopt;
    }
    const double now = input.frame_input->time;
    if (!state.button_hover || state.button_hover->project != over->project ||
        state.button_hover->button != over->button)
        state.button_hover = ButtonHover{over->project, over->button, now};
    ButtonHover& hover = *state.button_hover;
    const bool pressed = std::ranges::any_of(input.frame_input->events, [](const ui::InputEvent& event) {
        const auto* button = std::get_if<ui::input::PointerButton>(&event);
        return button && button->state == ui::PressState::Pressed;
    });
    if (pressed) hover.pressed = true, hover.pressed_at = state.pointer;
    if (hover.pressed) return std::nullopt;
    return CanvasTooltip{.text = canvas_button_tooltip(over->button),
                         .button = over->box,
                         .rested_seconds = std::max(now - hover.since, 0.0)};
}

} // namespace corvane::editor_canvas
