#include "corvane_editor_canvas/overlay/canvas_tooltip.hpp"

#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"

#include <algorithm>

namespace corvane::editor_canvas {

std::optional<CanvasTooltip> follow_button_hover(CanvasState& state, const CanvasInput& input, bool pointer_free) {
    const auto over = pointer_free && !state.spatial_view && input.frame_input
                          ? hit_plus_button(state, input, state.pointer)
                          : std::nullopt;
    if (!over) {
        state.button_hover.reset();
        return std::nullopt;
    }
    const double now = input.frame_input->time;
    if (!state.button_hover || state.button_hover->project != *over) state.button_hover = ButtonHover{*over, now};
    ButtonHover& hover = *state.button_hover;
    const bool pressed = std::ranges::any_of(input.frame_input->events, [](const ui::InputEvent& event) {
        const auto* button = std::get_if<ui::input::PointerButton>(&event);
        return button && button->state == ui::PressState::Pressed;
    });
    hover.pressed = hover.pressed || pressed;
    const document::Project* project = input.scene->projects.find(*over);
    if (hover.pressed || !project) return std::nullopt;
    // The button's box as the overlay draws it.
    const ScreenRect frame = project_screen_rect(*project, state.view, input.canvas_centre());
    const float cy = (frame.min_y + frame.max_y) / 2;
    return CanvasTooltip{.text = plus_button_tooltip,
                         .button = {frame.max_x + 3, cy - 15, frame.max_x + 33, cy + 15},
                         .rested_seconds = std::max(now - hover.since, 0.0)};
}

} // namespace corvane::editor_canvas
