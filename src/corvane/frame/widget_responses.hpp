#pragma once

#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_editor/script_ui/widget_response.hpp"
#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/interaction/widget_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <span>
#include <vector>

namespace corvane::shell {

struct FrameResponses {
    /// One per widget part in order, then the pointer's.
    std::vector<editor::WidgetResponse> responses;
    /// A virtual list wants other rows than it was laid out with.
    bool window_changed = false;
    /// Some response is a click, a press, a change, a commit, a lost focus, a scroll or a zoom.
    bool activity = false;
};

/// What the interaction pass did this frame, as the scripts name their widgets.
FrameResponses build_widget_responses(std::span<const editor::WidgetPartEntry> parts, const ui::WidgetStates& states,
                                      const ui::UiLayout& layout, const ui::UiInteractionState& interaction);

} // namespace corvane::shell
