#include "corvane_ui/widgets/range_bar.hpp"

namespace corvane::ui {
namespace {

float shortest_length(const ValueRange& range) { return std::min(range.step, range.span()); }

float whole_steps(const ValueRange& range, float value) { return range.step * std::round(value / range.step); }

ValueSpan normalized_span(const ValueRange& range, float first, float second) {
    const auto [start, end] = std::minmax({range.snap(first), range.snap(second)});
    const float length = shortest_length(range);
    if (end - start >= length) return {start, end};
    if (start + length <= range.hi) return {start, range.snap(start + length)};
    return {range.snap(end - length), end};
}

ValueSpan normalized_view(const ValueRange& range, float min, float max) {
    const ValueSpan view{std::clamp(finite_or(min, range.lo), range.lo, range.hi),
                         std::clamp(finite_or(max, range.hi), range.lo, range.hi)};
    return view.end > view.start ? view : ValueSpan{range.lo, range.hi};
}

} // namespace

float RangeBarValues::x_of(float value, UiRect rect) const {
    const float visible = view.end - view.start;
    return rect.x0 + rect.width() * (visible > 0 ? (value - view.start) / visible : 0);
}

RangeBarValues range_bar_values(const AnimationRangeBar& bar) {
    const ValueRange range = range_of(bar);
    return {
        .range = range,
        .span = normalized_span(range, bar.start, bar.end),
        .view = normalized_view(range, bar.view_min, bar.view_max),
        .extend_end = bar.extend_end,
        .fixed = bar.fixed,
    };
}

ValueSpan range_bar_set_start(const RangeBarValues& bar, float start) {
    return {std::min(bar.range.snap(start), bar.span.end - shortest_length(bar.range)), bar.span.end};
}

ValueSpan range_bar_set_end(const RangeBarValues& bar, float end) {
    const float earliest = bar.span.start + shortest_length(bar.range);
    return {bar.span.start, std::min(bar.range.hi, std::max(bar.range.snap(end), earliest))};
}

ValueSpan range_bar_drag_end(const RangeBarValues& bar, float end) {
    if (!bar.extend_end || !(end > bar.range.hi)) return range_bar_set_end(bar, end);
    return {bar.span.start, std::max(whole_steps(bar.range, end), bar.span.start + bar.range.step)};
}

ValueSpan range_bar_move(const RangeBarValues& bar, float delta) {
    const float length = bar.span.end - bar.span.start;
    const float latest = std::max(bar.range.hi - length, bar.range.lo);
    const float start = std::min(latest, std::max(bar.range.lo, bar.span.start + whole_steps(bar.range, delta)));
    // Adding the length back may round, which would make a click that moves nothing look like an edit.
    return start == bar.span.start ? bar.span : ValueSpan{start, start + length};
}

} // namespace corvane::ui
