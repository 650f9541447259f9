#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/interaction/hit_test.hpp"
#include "corvane_ui/widgets/gradient_editor.hpp"
#include "corvane_ui/widgets/value_widget.hpp"

#include <utility>

namespace corvane::ui {
namespace {

constexpr double double_click_seconds = 0.4;

bool is_draggable(const LayoutNode& node) {
    const auto* button = node.as<Button>();
    return node.is<AnimationPresetTile>() || (button && button->draggable);
}

bool is_double_click(const Click& first, const Click& second) {
    return first.widget == second.widget && second.time - first.time <= double_click_seconds &&
           (second.position - first.position).length_squared() <= click_slop * click_slop;
}

void follow_pointer(FrameInteraction& frame, const LayoutNode& node, UiVec2 point) {
    place_text_caret(frame, node, CaretMode::Drag, point);
    drag_value_widget(node, frame.context_of(node), point);
}

void press_at(FrameInteraction& frame, UiVec2 point) {
    const LayoutNode* node = frame.widget(hit_test(frame.layout, point));
    frame.state.press = node ? begin_press(*node, point) : std::nullopt;
    frame.state.focus = frame.state.pressed();
    frame.state.focus_visible = false;
    // The pointer says where the focus goes, even where it presses nothing: none waits to come back, and Tab goes
    // on from the press.
    frame.state.focus_to_return.reset();
    frame.state.tab_from.reset();
    if (!frame.state.press) return;
    frame.state.pressed_since_entered = node->id;

    place_text_caret(frame, *node, frame.input.modifiers.shift ? CaretMode::ShiftPress : CaretMode::Press, point);
    WidgetState& state = frame.state_of(*node);
    state.press_started = true;
    if (is_value_widget(node->kind)) {
        state.drag_started = true;
        drag_value_widget(*node, frame.context_of(*node), point);
    }
}

void drop_at(FrameInteraction& frame, const LayoutNode& node, UiVec2 point) {
    WidgetState& state = frame.state_of(node);
    state.drag_position = point;
    state.committed = true;
    if (const auto drop = drop_placement_at(frame.layout, node.id, point)) {
        state.drop_target = drop->target;
        state.drop_placement = drop->placement;
    }
}

void click_at(FrameInteraction& frame, const LayoutNode& node, UiVec2 point) {
    const Click click{node.id, frame.input.time, point};
    const auto previous = std::exchange(frame.state.last_click, click);
    WidgetState& state = frame.state_of(node);
    report_click(node, state);
    state.double_clicked = previous && is_double_click(*previous, click);
}

void release_at(FrameInteraction& frame, UiVec2 point) {
    const LayoutNode* node = frame.widget(frame.state.pressed());
    if (!node) return;
    follow_pointer(frame, *node, point);
    if (const auto* gradient = node->as<GradientEditor>()) release_gradient(*gradient, frame.context_of(*node), point);

    WidgetState& state = frame.state_of(*node);
    state.released = true;
    if (frame.state.press->dragging) {
        drop_at(frame, *node, point);
    } else if (is_value_widget(node->kind)) {
        state.committed = true;
    } else if (hit_test(frame.layout, point) == node->id) {
        click_at(frame, *node, point);
    }
    frame.state.press.reset();
}

} // namespace

void report_click(const LayoutNode& node, WidgetState& state) {
    state.clicked = true;
    if (const auto* checkbox = node.as<Checkbox>()) {
        state.checked = !checkbox->checked;
        state.changed = true;
        state.committed = true;
    }
}

void handle_event(FrameInteraction& frame, const input::PointerMoved& event) {
    const auto previous = std::exchange(frame.state.pointer, event.position);
    const LayoutNode* node = frame.widget(frame.state.pressed());
    if (!node) return;

    Press& press = *frame.state.press;
    WidgetState& state = frame.state_of(*node);
    if (previous) {
        state.drag_delta += event.position - *previous;
        if (!press.dragging && is_draggable(*node) && press.has_travelled_to(event.position)) {
            press.dragging = true;
            state.drag_started = true;
        }
    }
    if (press.dragging) state.drag_position = event.position;
    follow_pointer(frame, *node, event.position);
}

void handle_event(FrameInteraction& frame, const input::PointerButton& event) {
    if (event.button != PointerButtonKind::Left) return;
    frame.state.pointer = event.position;
    event.state == PressState::Pressed ? press_at(frame, event.position) : release_at(frame, event.position);
}

void handle_event(FrameInteraction& frame, const input::PointerLeft&) { frame.state.pointer.reset(); }

void handle_event(FrameInteraction& frame, const input::Zoom& event) {
    if (!std::isfinite(event.factor) || event.factor <= 0) return;
    frame.state.pointer = event.position;
    if (const auto target = hit_test(frame.layout, event.position)) {
        frame.output.states[*target].zoom_factor = event.factor;
    }
}

} // namespace corvane::ui
