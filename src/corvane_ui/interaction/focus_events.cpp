#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/widgets/value_widget.hpp"

namespace corvane::ui {
namespace {

void let_go(UiInteractionState& state) {
    state.focus.reset();
    state.press.reset();
}

/// Wraps around at both ends. From a node that is no tab stop, such as a resize handle that a click focused, the
/// stops on either side of it are next.
std::optional<WidgetId> next_tab_stop(const UiLayout& layout, const LayoutNode* current, bool backwards) {
    std::vector<WidgetId> stops;
    // How many stops come before the current node.
    std::optional<std::size_t> before;
    for (const LayoutNode& node : layout.nodes) {
        if (&node == current) before = stops.size();
        if (node.is_tab_stop()) stops.push_back(node.id);
    }
    if (stops.empty()) return std::nullopt;
    if (!before) return backwards ? stops.back() : stops.front();
    const std::size_t count = stops.size();
    if (backwards) return stops[(*before + count - 1) % count];
    const bool on_stop = current->is_tab_stop();
    return stops[(*before + (on_stop ? 1 : 0)) % count];
}

bool is_clickable(const LayoutNode& node) {
    return node.is<Button>() || node.is<Checkbox>() || node.is<AnimationPresetTile>();
}

void activate(FrameInteraction& frame, const LayoutNode& node) {
    WidgetState& state = frame.state_of(node);
    state.press_started = true;
    state.released = true;
    report_click(node, state);
}

} // namespace

void handle_event(FrameInteraction& frame, const input::Key& event) {
    if (event.state != PressState::Pressed) return;
    const LayoutNode* focused = frame.widget(frame.state.focus);
    switch (event.key.kind) {
    case KeyKind::Tab: frame.state.focus = next_tab_stop(frame.layout, focused, event.modifiers.shift); break;
    case KeyKind::Escape: let_go(frame.state); break;
    case KeyKind::Enter:
    case KeyKind::Space:
        if (focused && is_clickable(*focused)) activate(frame, *focused);
        break;
    default:
        if (focused) adjust_value_by_key(*focused, frame.context_of(*focused), event.key.kind, event.modifiers);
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
}

void handle_event(FrameInteraction& frame, const input::WindowFocus& event) {
    if (!event.focused) let_go(frame.state);
}

} // namespace corvane::ui
