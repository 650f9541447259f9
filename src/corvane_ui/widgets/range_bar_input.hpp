#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

namespace corvane::ui {

/// Starts a drag over from the pointer when the bar's node has moved, so that the bar does not jump.
void reanchor_range_bar(const AnimationRangeBar& bar, UiRect rect, std::optional<UiVec2> pointer,
                        RangeBarOrigin& origin);

void sync_value(const AnimationRangeBar& bar, const WidgetContext& widget);
void press_part(const AnimationRangeBar& bar, UiRect rect, Press& press);
std::size_t part_count(const AnimationRangeBar& bar);
void drag_to(const AnimationRangeBar& bar, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const AnimationRangeBar& bar, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);

} // namespace corvane::ui
