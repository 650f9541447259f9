#pragma once

#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/interaction/widget_state.hpp"

namespace corvane::ui {

struct InteractionOutput {
    WidgetStates states;
    /// What a copy or cut in the focused text field wants on the clipboard.
    std::optional<std::string> copied_text;
    /// Some content moved: lay the tree out again, then call `sync_widget_flags`.
    bool scrolled = false;
};

/// Turns one frame's input into per-widget results. Call once per frame, between layout and painting.
InteractionOutput interaction_pass(UiInteractionState& state, const UiFrameInput& input, const UiLayout& layout,
                                   const TextMeasurer& measurer);

/// Names the view that fills the window in this frame, such as the hub or the editor's workspace. Call before the
/// pass. When it replaces another, the focus that went with the old view goes to the first control of the new one.
void show_view(UiInteractionState& state, WidgetId view);

/// Brings hover, press and focus up to date with a second layout of the same frame.
void sync_widget_flags(UiInteractionState& state, const UiLayout& layout, WidgetStates& states);

/// The cursor of the topmost widget that is hovered or pressed.
CursorIcon hovered_cursor_icon(const UiLayout& layout, const WidgetStates& states);

} // namespace corvane::ui
