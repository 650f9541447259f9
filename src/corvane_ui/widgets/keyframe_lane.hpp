#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

// The parts of a lane are its handles. A press away from all of them selects a range.

namespace corvane::ui {

/// The handle that the pointer is on.
std::optional<std::size_t> hovered_keyframe(const KeyframeLane& lane, UiRect rect, UiVec2 pointer);
float keyframe_lane_value_at(const KeyframeLane& lane, UiRect rect, float x);

void sync_value(const KeyframeLane& lane, const WidgetContext& widget);
void press_part(const KeyframeLane& lane, UiRect rect, Press& press);
std::size_t part_count(const KeyframeLane& lane);
void drag_to(const KeyframeLane& lane, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const KeyframeLane& lane, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);
void set_value(const KeyframeLane& lane, const WidgetContext& widget, float value);

} // namespace corvane::ui
