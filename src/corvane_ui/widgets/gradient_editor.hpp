#pragma once

#include "corvane_ui/widgets/track.hpp"
#include "corvane_ui/widgets/widget_context.hpp"

// The parts of a gradient editor are its stops, whose handles sit in a row above the ramp.

namespace corvane::ui {

Track gradient_track(UiRect rect);

/// Removes a stop that was dragged off the editor, or inserts one where the row of handles was clicked.
void release_gradient(const GradientEditor& editor, const WidgetContext& widget, UiVec2 point);

void sync_value(const GradientEditor& editor, const WidgetContext& widget);
void press_part(const GradientEditor& editor, UiRect rect, Press& press);
std::size_t part_count(const GradientEditor& editor);
void drag_to(const GradientEditor& editor, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const GradientEditor& editor, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);
void set_value(const GradientEditor& editor, const WidgetContext& widget, float value);

} // namespace corvane::ui
