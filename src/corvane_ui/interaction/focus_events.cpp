#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/widgets/value_widget.hpp"

#include <utility>

namespace corvane::ui {
namespace {

void let_go(UiInteractionState& state) {
    state.focus.reset();
    state.press.reset();
}

bool moves_a_value(KeyKind key) {
    using enum KeyKind;
    return key == ArrowLeft || key == ArrowRight || key == ArrowUp || key == ArrowDown || key == Home || key == End;
}

bool is_clickable(const LayoutNode& node) {
    return node.is<Button>() || node.is<Checkbox>() || node.is<AnimationPresetTile>();
}

/// F2 alone, the key that renames the focused item in the lists of the desktop's programs.
bool is_rename_key(const input::Key& event) {
    return event.key.kind == KeyKind::Other && event.key.text == "F2" && event.modifiers == ModifierFlags{};
}

} // namespace

void activate(FrameInteraction& frame, const LayoutNode& node) {
    WidgetState& state = frame.state_of(node);
    state.press_started = true;
    state.released = true;
    report_click(node, state);
}

bool escape_from(FrameInteraction& frame, std::optional<WidgetId> focus) {
    const LayoutNode* target = escape_target(frame, focus);
    if (!target) return false;
    activate(frame, *target);
    return true;
}

void press_default_button(FrameInteraction& frame, std::optional<WidgetId> field) {
    const LayoutNode* button = default_button_of(frame, field);
    if (!button) return;
    activate(frame, *button);
    frame.state.focus = button->id;
    frame.state.focus_visible = true;
    frame.revealed = button->id;
}

void handle_event(FrameInteraction& frame, const input::Key& event) {
    if (event.state != PressState::Pressed) return;
    const LayoutNode* focused = frame.widget(frame.state.focus);
    switch (event.key.kind) {
    case KeyKind::Tab: tab_to_next_stop(frame, event.modifiers.shift); break;
    case KeyKind::Escape:
        // The shell closes open menus and lists for an Escape before the frame is built: what the focus went back to
        // is where the key's work ends. Else a window or menu closes as its own button would close it.
        if (frame.restored_focus) break;
        if (escape_from(frame, frame.state.focus)) break;
        frame.state.tab_from = frame.state.focus;
        let_go(frame.state);
        break;
    case KeyKind::Enter:
    case KeyKind::Space:
        if (!focused || !is_clickable(*focused)) break;
        activate(frame, *focused);
        // A control that a click focused shows its ring once the keys work it.
        frame.state.focus_visible = true;
        break;
    default:
        if (focused && focused->is<Button>() && is_rename_key(event)) {
            frame.state_of(*focused).rename_requested = true;
            frame.state.focus_visible = true;
            break;
        }
        if (move_within_menu(frame, event.key.kind) || !focused) break;
        adjust_value_by_key(*focused, frame.context_of(*focused), event.key.kind, event.modifiers);
        if (is_value_widget(focused->kind) && moves_a_value(event.key.kind)) frame.state.focus_visible = true;
    }
}

void handle_event(FrameInteraction& frame, const input::AccessibilityAction& event) {
    const LayoutNode* node = frame.widget(event.target);
    if (!node) return;
    using enum AccessibilityActionKind;
    switch (event.action) {
    case Focus: break;
    case Click:
        if (!is_clickable(*node)) return;
        activate(frame, *node);
        break;
    case Increment: adjust_value_by_key(*node, frame.context_of(*node), KeyKind::ArrowRight, {}); break;
    case Decrement: adjust_value_by_key(*node, frame.context_of(*node), KeyKind::ArrowLeft, {}); break;
    case SetNumericValue:
        if (!std::isfinite(event.value)) return;
        set_numeric_value(*node, frame.context_of(*node), event.value);
        break;
    case ReplaceSelectedText:
    case SetTextValue: return;
    }
    frame.state.focus = node->id;
    frame.state.focus_visible = true;
    frame.revealed = node->id;
}

void handle_event(FrameInteraction& frame, const input::WindowFocus& event) {
    UiInteractionState& state = frame.state;
    state.window_has_keyboard = event.focused;
    if (!event.focused) {
        if (state.focus) state.focus_to_return.emplace(*state.focus, state.focus_visible);
        let_go(state);
        return;
    }
    // The window comes back, as from a dialog of the system's that a button opened: the keyboard goes back to that
    // button, once it can be used again, or to the first control once it is gone.
    const bool focus_was_left = state.focus_to_return.has_value();
    if (return_focus(state, frame.layout)) {
        if (state.focus_visible) frame.revealed = state.focus;
    } else if (focus_was_left && !state.focus_to_return && !state.focus) {
        focus_first_control(frame);
    }
}

bool return_focus(UiInteractionState& state, const UiLayout& layout) {
    auto& left = state.focus_to_return;
    if (state.focus) left.reset();
    if (!left || !state.window_has_keyboard) return false;
    // A control that is gone is forgotten; one that cannot be used for now is waited for.
    const LayoutNode* node = layout.find(left->first);
    if (!node) left.reset();
    if (!node || !node->takes_input()) return false;
    state.focus = left->first;
    state.focus_visible = left->second;
    left.reset();
    return true;
}

} // namespace corvane::ui
