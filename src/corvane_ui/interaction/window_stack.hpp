#pragma once

#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/view/view_node.hpp"

#include <vector>

namespace corvane::ui {

/// Orders the windows among `layers`, the nodes laid over the rest of the UI, as they came: a window above those that
/// opened before it, and one that holds the rest back above every other. The windows keep to the places that windows
/// held in the list, so that menus and the rest stay where they were. Call before layout.
void stack_windows(std::vector<ViewNode>& layers, const UiInteractionState& state);

} // namespace corvane::ui
