#pragma once

#include "corvane_ui/interaction/widget_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui/paint/paint_theme.hpp"

namespace corvane::ui {

/// Paints a laid-out tree. A widget that has no entry in `states` is painted at rest.
DrawList paint_tree_measured(const UiLayout& layout, const WidgetStates& states, const UiPaintTheme& theme,
                             const TextMeasurer& measurer);

/// The same with the built-in text metrics.
DrawList paint_tree(const UiLayout& layout, const WidgetStates& states, const UiPaintTheme& theme);

} // namespace corvane::ui
