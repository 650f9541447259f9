#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

namespace corvane::ui {

namespace picker_part {
inline constexpr std::size_t square = 0;
inline constexpr std::size_t hue = 1;
inline constexpr std::size_t alpha = 2;
} // namespace picker_part

/// The fields of a colour picker, from top to bottom.
struct ColorPickerFields {
    UiRect square;
    UiRect hue;
    std::optional<UiRect> alpha;
};

ColorPickerFields color_picker_fields(const ColorPicker& picker, UiRect rect);

void sync_value(const ColorPicker& picker, const WidgetContext& widget);
void press_part(const ColorPicker& picker, UiRect rect, Press& press);
std::size_t part_count(const ColorPicker& picker);
void drag_to(const ColorPicker& picker, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const ColorPicker& picker, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);

} // namespace corvane::ui
