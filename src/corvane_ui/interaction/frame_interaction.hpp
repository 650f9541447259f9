#pragma once

#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/widgets/widget_context.hpp"

// The inside of `interaction_pass`.

namespace corvane::ui {

/// One pass in progress. Throughout it, the pressed and the focused widget are nodes of `layout` that take input.
struct FrameInteraction {
    UiInteractionState& state;
    const UiFrameInput& input;
    const UiLayout& layout;
    const TextMeasurer& measurer;
    /// The focus before this frame's events.
    std::optional<WidgetId> initial_focus;
    InteractionOutput output;

    /// Null unless the node is in the frame and takes input.
    const LayoutNode* widget(std::optional<WidgetId> id) const;
    WidgetState& state_of(const LayoutNode& node) { return output.states[node.id]; }
    WidgetContext context_of(const LayoutNode& node);
};

// pointer_events.cpp
void handle_event(FrameInteraction& frame, const input::PointerMoved& event);
void handle_event(FrameInteraction& frame, const input::PointerButton& event);
void handle_event(FrameInteraction& frame, const input::PointerLeft& event);
void handle_event(FrameInteraction& frame, const input::Zoom& event);
/// What a click does to a button, checkbox or preset tile, whether it came from the pointer or not.
void report_click(const LayoutNode& node, WidgetState& state);

// scroll_events.cpp
void handle_event(FrameInteraction& frame, const input::Scroll& event);
void handle_event(FrameInteraction& frame, const input::ScrollLines& event);

// focus_events.cpp
void handle_event(FrameInteraction& frame, const input::Key& event);
void handle_event(FrameInteraction& frame, const input::AccessibilityAction& event);
void handle_event(FrameInteraction& frame, const input::WindowFocus& event);

// text_field_events.cpp. Each does nothing for a node that is not a text field.
void sync_text_field(FrameInteraction& frame, const LayoutNode& node);
/// Returns whether a focused text field took the event.
bool offer_to_focused_text_field(FrameInteraction& frame, const InputEvent& event);
enum class CaretMode { Press, ShiftPress, Drag };
void place_text_caret(FrameInteraction& frame, const LayoutNode& node, CaretMode mode, UiVec2 point);
/// Commits the edit of a field that lost the focus, unless Escape cancelled it.
void finish_text_edit(FrameInteraction& frame, const LayoutNode& node);

} // namespace corvane::ui
