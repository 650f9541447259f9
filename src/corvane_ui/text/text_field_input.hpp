#pragma once

#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/text/text_field_state.hpp"

namespace corvane::ui {

struct TextFieldOutcome {
    bool changed = false;
    bool committed = false;
    /// The edit is over and the field gives up the focus.
    bool finish = false;
    /// What a copy or cut puts on the clipboard.
    std::optional<std::string> clipboard;
};

/// Applies one event to the focused text field `field`. Returns nothing for an event that is not the field's to handle.
std::optional<TextFieldOutcome> route_text_field_input(TextFieldState& state, const InputEvent& event, WidgetId field,
                                                       bool multiline);

} // namespace corvane::ui
