#pragma once

#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/interaction/widget_state.hpp"

namespace corvane::ui {

/// What a value widget sees and may change while it handles input.
struct WidgetContext {
    WidgetId id;
    UiRect rect;
    WidgetState& state;
    WidgetMemory& memory;
    /// Null unless the left button is held on this widget.
    const Press* press = nullptr;

    std::optional<std::size_t> dragged_part() const { return press ? press->part : std::nullopt; }

    /// Stores a result for `item`, and notes whether it differs from the one before.
    template <class Value>
    void report(std::optional<Value> WidgetState::*field, Value result, std::optional<std::size_t> item) const {
        state.changed |= state.*field != result;
        state.*field = result;
        state.item = item;
    }

    /// The same for a result that completes an edit.
    template <class Value>
    void commit(std::optional<Value> WidgetState::*field, Value result, std::optional<std::size_t> item) const {
        report(field, result, item);
        state.committed = true;
    }
};

} // namespace corvane::ui
