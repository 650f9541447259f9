#include "corvane_ui/interaction/widget_state.hpp"

namespace corvane::ui {

const WidgetState& widget_state(const WidgetStates& states, WidgetId id) {
    static const WidgetState at_rest;
    const WidgetState* state = states.find(id);
    return state ? *state : at_rest;
}

} // namespace corvane::ui
