#include "corvane_ui/widgets/range_bar_input.hpp"

namespace corvane::ui {
namespace {

constexpr float fixed_dot_reach = 8;
constexpr float max_outside_reach = 4;
constexpr float max_edge_zone = 10;

std::optional<std::size_t> part_at(const RangeBarValues& bar, UiRect rect, float x) {
    const float left = bar.x_of(bar.span.start, rect);
    const float right = bar.x_of(bar.span.end, rect);
    if (bar.fixed) return std::abs(x - left) <= fixed_dot_reach ? std::optional(range_bar_part::body) : std::nullopt;

    const float reach = std::min(rect.width() * 0.1f, max_outside_reach);
    if (x < left - reach || x > right + reach) return std::nullopt;
    const float edge_zone = std::min(std::max(right - left, 0.0f) / 3, max_edge_zone);
    if (x <= left + edge_zone) return range_bar_part::start;
    return x >= right - edge_zone ? range_bar_part::end : range_bar_part::body;
}

/// Which part a key moves, and how far.
struct Nudge {
    std::size_t part;
    float distance;
};

std::optional<Nudge> nudge_for(const RangeBarValues& bar, KeyKind key, ModifierFlags modifiers) {
    if (key == KeyKind::Home) return Nudge{range_bar_part::body, bar.range.lo - bar.span.start};
    if (key == KeyKind::End) return Nudge{range_bar_part::body, bar.range.hi - bar.span.end};

    const float step = key == KeyKind::ArrowRight || key == KeyKind::ArrowUp ? bar.range.step : -bar.range.step;
    const bool vertical = key == KeyKind::ArrowUp || key == KeyKind::ArrowDown;
    if (bar.fixed) return vertical ? std::nullopt : std::optional(Nudge{range_bar_part::body, step});
    if (vertical) return Nudge{range_bar_part::end, step};
    if (modifiers.shift) return Nudge{range_bar_part::start, step};
    return Nudge{modifiers.alt ? range_bar_part::end : range_bar_part::body, step};
}

ValueSpan nudged(const RangeBarValues& bar, Nudge nudge) {
    if (nudge.part == range_bar_part::start) return range_bar_set_start(bar, bar.span.start + nudge.distance);
    if (nudge.part == range_bar_part::end) return range_bar_drag_end(bar, bar.span.end + nudge.distance);
    return range_bar_move(bar, nudge.distance);
}

} // namespace

void reanchor_range_bar(const AnimationRangeBar& bar, UiRect rect, std::optional<UiVec2> pointer,
                        RangeBarOrigin& origin) {
    if (rect != origin.rect) origin = {range_bar_values(bar), rect, pointer ? pointer->x : origin.press_x};
}

void sync_value(const AnimationRangeBar& bar, const WidgetContext& widget) {
    widget.state.range = range_bar_values(bar).span;
    widget.state.item = widget.dragged_part();
}

void press_part(const AnimationRangeBar& bar, UiRect rect, Press& press) {
    const RangeBarValues values = range_bar_values(bar);
    press.part = part_at(values, rect, press.origin.x);
    press.range_bar_origin = RangeBarOrigin{values, rect, press.origin.x};
}

std::size_t part_count(const AnimationRangeBar&) { return range_bar_part::count; }

void drag_to(const AnimationRangeBar&, const WidgetContext& widget, UiVec2 point) {
    const auto part = widget.dragged_part();
    const auto& origin = widget.press->range_bar_origin;
    if (!part || !origin) return;
    const ValueSpan view = origin->values.view;
    const float units_per_pixel = widget.rect.width() > 0 ? (view.end - view.start) / widget.rect.width() : 0;
    const Nudge drag{*part, (point.x - origin->press_x) * units_per_pixel};
    widget.report(&WidgetState::range, nudged(origin->values, drag), part);
}

void adjust_by_key(const AnimationRangeBar& bar, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers) {
    RangeBarValues values = range_bar_values(bar);
    values.span = widget.state.range.value_or(values.span);
    // Only the pointer can pull the end past the bound.
    values.extend_end = false;
    if (const auto nudge = nudge_for(values, key, modifiers)) {
        widget.commit(&WidgetState::range, nudged(values, *nudge), nudge->part);
    }
}

} // namespace corvane::ui
