#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

// The parts of a Bezier editor are its two control points. They range from 0 to 1 in x and from -4 to 4 in y.

namespace corvane::ui {

/// Maps between curve coordinates and pixels.
class BezierPlot {
public:
    explicit BezierPlot(UiRect editor);

    UiVec2 to_pixels(UiVec2 point) const;
    /// Clamped to the plot.
    UiVec2 from_pixels(UiVec2 pixel) const;

private:
    UiRect area_;
};

UiVec2 snap_bezier_point(const CubicBezierEditor& editor, UiVec2 point);
/// Control point 0 or 1, snapped.
UiVec2 bezier_control_point(const CubicBezierEditor& editor, std::size_t handle);

void sync_value(const CubicBezierEditor& editor, const WidgetContext& widget);
void press_part(const CubicBezierEditor& editor, UiRect rect, Press& press);
std::size_t part_count(const CubicBezierEditor& editor);
void drag_to(const CubicBezierEditor& editor, const WidgetContext& widget, UiVec2 point);
void adjust_by_key(const CubicBezierEditor& editor, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);

} // namespace corvane::ui
