#include "corvane_ui/widgets/timeline_ruler.hpp"

#include "corvane_ui/widgets/track.hpp"

#include <fmt/format.h>

namespace corvane::ui {
namespace {

constexpr std::uint32_t max_minor_divisions = 20;
constexpr float duration_handle_reach = 10;

bool is_nearly_whole(float value) { return std::abs(value - std::round(value)) < 0.0001f; }

} // namespace

RulerValues ruler_values(const TimelineRuler& ruler) {
    const ValueRange range = range_of(ruler);
    const bool has_major_step = std::isfinite(ruler.major_step) && ruler.major_step > 0;
    RulerValues values{
        .range = range,
        .value = range.snap(ruler.value),
        .major_step = has_major_step ? ruler.major_step : std::max(range.span(), 1.0f),
        .minor_divisions = std::clamp(ruler.minor_divisions, 1u, max_minor_divisions),
        .duration_range = ValueRange::sanitized(ruler.duration_min, ruler.duration_max, ruler.step),
    };
    if (ruler.duration) values.duration = values.duration_range.snap(*ruler.duration);
    return values;
}

std::string format_ruler_label(float value, float major_step) {
    const int decimals = is_nearly_whole(major_step) ? 0 : is_nearly_whole(major_step * 10) ? 1 : 2;
    std::string label = fmt::format("{:.{}f}", value, decimals);
    while (label.contains('.') && (label.back() == '0' || label.back() == '.')) label.pop_back();
    return label == "-0" ? "0s" : label + "s";
}

void sync_value(const TimelineRuler& ruler, const WidgetContext& widget) {
    const RulerValues values = ruler_values(ruler);
    widget.state.item = widget.dragged_part();
    widget.state.value = widget.dragged_part() == ruler_part::duration ? values.duration : values.value;
}

void press_part(const TimelineRuler& ruler, UiRect rect, Press& press) {
    const RulerValues values = ruler_values(ruler);
    if (!values.duration) return;
    const Track track = Track::spanning(rect);
    const float handle_x = track.x_at(values.range.fraction(*values.duration));
    press.part =
        std::abs(press.origin.x - handle_x) <= duration_handle_reach ? ruler_part::duration : ruler_part::playhead;
    if (press.part != ruler_part::duration) return;
    const float units_per_pixel = track.length > 0 ? values.range.span() / track.length : 0;
    press.duration_origin = DurationOrigin{*values.duration, press.origin.x, units_per_pixel};
}

std::size_t part_count(const TimelineRuler& ruler) { return ruler.duration ? ruler_part::count : 0; }

void drag_to(const TimelineRuler& ruler, const WidgetContext& widget, UiVec2 point) {
    const RulerValues values = ruler_values(ruler);
    const auto& origin = widget.press->duration_origin;
    const float value =
        origin ? values.duration_range.snap(origin->duration + (point.x - origin->press_x) * origin->units_per_pixel)
               : Track::spanning(widget.rect).value_at(values.range, point.x);
    widget.report(&WidgetState::value, value, widget.dragged_part());
}

void adjust_by_key(const TimelineRuler& ruler, const WidgetContext& widget, KeyKind key, ModifierFlags) {
    const RulerValues values = ruler_values(ruler);
    // While the duration handle is held, the state's value is the duration, not the playhead.
    const bool holds_playhead = widget.state.item != ruler_part::duration;
    const float playhead = holds_playhead ? widget.state.value.value_or(values.value) : values.value;
    widget.commit(&WidgetState::value, stepped_by_key(values.range, playhead, key), std::nullopt);
}

void set_value(const TimelineRuler& ruler, const WidgetContext& widget, float value) {
    widget.commit(&WidgetState::value, range_of(ruler).snap(value), std::nullopt);
}

} // namespace corvane::ui
