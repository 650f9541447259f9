#pragma once

#include "corvane_editor_canvas/canvas_frame.hpp"
#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <optional>
#include <string_view>

// The tooltip of an icon-only button, of the panels or of the canvas, shown once the pointer has rested on it for a
// moment.
namespace corvane::shell {

/// How long the pointer rests on a button before its tooltip shows.
inline constexpr double tooltip_wait_seconds = 0.7;

/// The tooltip text of a laid-out button that shows only an icon, trimmed; none for any other node or a blank tip.
std::optional<std::string_view> icon_button_tooltip(const ui::LayoutNode& node);

struct TooltipStep {
    /// The rest still to wait before the tooltip shows; the next frame must come no later.
    std::optional<double> wait_seconds;
};

/// Draws the tooltip of the hovered icon button on a layer of its own once the pointer has rested 0.7 s on it,
/// placed under the button, or above it where there is no room below, and kept inside the viewport. A press on the
/// button puts its tooltip away until the pointer leaves it: the press may have opened a menu under it.
TooltipStep draw_tooltip(ui::DrawList& list, const ui::UiLayout& layout, const ui::UiInteractionState& interaction,
                         double now, ui::UiRect viewport, bool light_theme, const ui::TextMeasurer& measurer);

/// The same for the canvas's own button under the pointer.
TooltipStep draw_canvas_tooltip(ui::DrawList& list, const editor_canvas::CanvasTooltip& tooltip, ui::UiRect viewport,
                                bool light_theme, const ui::TextMeasurer& measurer);

} // namespace corvane::shell
