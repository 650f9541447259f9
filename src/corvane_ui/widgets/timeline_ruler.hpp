#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

namespace corvane::ui {

namespace ruler_part {
inline constexpr std::size_t playhead = 0;
inline constexpr std::size_t duration = 1;
inline constexpr std::size_t count = 2;
} // namespace ruler_part

/// A ruler's payload made safe, with its values snapped.
struct RulerValues {
    ValueRange range;
    float value = 0;
    float major_step = 1;
    /// From 1 to 20.
    std::uint32_t minor_divisions = 1;
    ValueRange duration_range;
    std::optional<float> duration;
};

RulerValues ruler_values(const TimelineRuler& ruler);

/// "0s", "0.5s", "1s": never more decimals than the major step has, nor more than two.
std::string format_ruler_label(float value, float major_step);

void sync_value(const TimelineRuler& ruler, const WidgetContext& widget);
void press_part(const TimelineRuler& ruler, UiRect rect, Press& press);
std::size_t part_count(const TimelineRuler& ruler);
void drag_to(const TimelineRuler& ruler, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const TimelineRuler& ruler, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);
void set_value(const TimelineRuler& ruler, const WidgetContext& widget, float value);

} // namespace corvane::ui
