#include "corvane_ui/widgets/gradient_editor.hpp"

namespace corvane::ui {
namespace {

constexpr std::size_t min_stops = 2;
constexpr std::size_t max_stops = 4;
constexpr float offset_step = 0.001f;
constexpr float handle_reach = 9;
constexpr float removal_distance = 10;

// Measured up from the editor's bottom edge.
constexpr float handle_row_top = 44;
constexpr float handle_row_bottom = 19;

/// A stop cannot pass its neighbours.
ValueRange room_for_stop(const GradientEditor& editor, std::size_t stop) {
    const float lower = stop > 0 ? editor.stops[stop - 1].offset : 0;
    const float upper = stop + 1 < editor.stops.size() ? editor.stops[stop + 1].offset : 1;
    return ValueRange::sanitized(lower, upper, offset_step);
}

} // namespace

Track gradient_track(UiRect rect) {
    constexpr float margin = 7;
    return {rect.x0 + margin, std::max(rect.width() - 2 * margin, 0.0f)};
}

void release_gradient(const GradientEditor& editor, const WidgetContext& widget, UiVec2 point) {
    const UiRect rect = widget.rect;
    if (const auto stop = widget.dragged_part()) {
        const bool dragged_off = point.y < rect.y0 - removal_distance || point.y > rect.y1 + removal_distance;
        if (!dragged_off || editor.stops.size() <= min_stops) return;
        widget.state.item = stop;
        widget.state.removed = true;
    } else {
        const UiVec2 origin = widget.press->origin;
        const bool above_ramp = origin.y >= rect.y0 && origin.y <= rect.y1 - handle_row_bottom;
        if (!above_ramp || widget.press->has_travelled_to(point) || editor.stops.size() >= max_stops) return;
        widget.state.item.reset();
        widget.state.value = gradient_track(rect).fraction_at(origin.x);
        widget.state.inserted = true;
    }
    widget.state.changed = true;
}

void sync_value(const GradientEditor& editor, const WidgetContext& widget) {
    widget.state.item = first_selected(editor.stops);
    if (widget.state.item) widget.state.value = editor.stops[*widget.state.item].offset;
}

void press_part(const GradientEditor& editor, UiRect rect, Press& press) {
    if (press.origin.y < rect.y1 - handle_row_top || press.origin.y > rect.y1 - handle_row_bottom) return;
    const auto position = [&](const GradientStop& stop) { return gradient_track(rect).x_at(stop.offset); };
    press.part = nearest_handle(editor.stops, position, press.origin.x, handle_reach);
}

std::size_t part_count(const GradientEditor& editor) { return editor.stops.size(); }

void drag_to(const GradientEditor& editor, const WidgetContext& widget, UiVec2 point) {
    const auto stop = widget.dragged_part();
    if (!stop) return;
    const float offset = room_for_stop(editor, *stop).snap(gradient_track(widget.rect).fraction_at(point.x));
    widget.report(&WidgetState::value, offset, stop);
}

void adjust_by_key(const GradientEditor& editor, const WidgetContext& widget, KeyKind key, ModifierFlags) {
    const auto stop = first_selected(editor.stops);
    if (!stop) return;
    const float current = widget.state.value.value_or(editor.stops[*stop].offset);
    widget.commit(&WidgetState::value, stepped_by_key(room_for_stop(editor, *stop), current, key), stop);
}

void set_value(const GradientEditor& editor, const WidgetContext& widget, float value) {
    if (const auto stop = first_selected(editor.stops)) {
        widget.commit(&WidgetState::value, room_for_stop(editor, *stop).snap(value), stop);
    }
}

} // namespace corvane::ui
