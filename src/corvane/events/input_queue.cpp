#include "corvane/events/input_queue.hpp"

#include "corvane/window/window_state.hpp"

#include <cmath>

namespace corvane::shell {
namespace {

bool same_direction(float a, float b) { return a == 0 || b == 0 || std::signbit(a) == std::signbit(b); }

bool is_interaction(const ui::InputEvent& event) {
    return std::holds_alternative<ui::input::ScrollLines>(event) || std::holds_alternative<ui::input::Scroll>(event) ||
           std::holds_alternative<ui::input::Zoom>(event);
}

} // namespace

bool merge_input_event(ui::InputEvent& last, const ui::InputEvent& event) {
    if (auto* zoom = std::get_if<ui::input::Zoom>(&last)) {
        const auto* next = std::get_if<ui::input::Zoom>(&event);
        if (!next || !(zoom->position == next->position)) return false;
        const bool both_in = zoom->factor >= 1 && next->factor >= 1;
        const bool both_out = zoom->factor <= 1 && next->factor <= 1;
        const float product = zoom->factor * next->factor;
        if (!(both_in || both_out) || !std::isfinite(product) || product <= 0) return false;
        zoom->factor = product;
        return true;
    }
    if (auto* scroll = std::get_if<ui::input::Scroll>(&last)) {
        const auto* next = std::get_if<ui::input::Scroll>(&event);
        if (!next || !same_direction(scroll->delta.x, next->delta.x) || !same_direction(scroll->delta.y, next->delta.y))
            return false;
        const ui::UiVec2 sum = scroll->delta + next->delta;
        if (!sum.is_finite()) return false;
        scroll->delta = sum;
        return true;
    }
    return false;
}

void queue_input_event(App& app, ui::InputEvent event) {
    if (is_interaction(event)) app.interaction_until = app.now() + interaction_period;
    std::vector<ui::InputEvent>& queue = app.frame_input.events;
    if (queue.empty() || !merge_input_event(queue.back(), event)) queue.push_back(std::move(event));
    request_frame(app);
}

void request_frame(App& app) {
    if (!app.window) return;
    const Instant now = app.now();
    if (!app.last_frame_started || now >= *app.last_frame_started + min_frame_interval) {
        app.window->window->request_redraw();
        return;
    }
    app.next_redraw = std::min(app.next_redraw, *app.last_frame_started + min_frame_interval);
}

} // namespace corvane::shell
