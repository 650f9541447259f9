#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

namespace corvane::ui {

void sync_value(const Slider& slider, const WidgetContext& widget);
void drag_to(const Slider& slider, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const Slider& slider, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);
void set_value(const Slider& slider, const WidgetContext& widget, float value);

} // namespace corvane::ui
