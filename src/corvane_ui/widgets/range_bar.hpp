#pragma once

#include "corvane_ui/view/view_kind.hpp"
#include "corvane_ui/widgets/value_range.hpp"

namespace corvane::ui {

namespace range_bar_part {
inline constexpr std::size_t start = 0;
inline constexpr std::size_t body = 1;
inline constexpr std::size_t end = 2;
inline constexpr std::size_t count = 3;
} // namespace range_bar_part

/// A range bar's payload made safe: the span is ordered, snapped and at least one step long.
struct RangeBarValues {
    ValueRange range;
    ValueSpan span;
    /// The values at the node's left and right edge.
    ValueSpan view;
    bool extend_end = false;
    bool fixed = false;

    /// Where `value` is drawn in `rect`; outside it for a value that is out of view.
    float x_of(float value, UiRect rect) const;
};

RangeBarValues range_bar_values(const AnimationRangeBar& bar);

ValueSpan range_bar_set_start(const RangeBarValues& bar, float start);
ValueSpan range_bar_set_end(const RangeBarValues& bar, float end);
/// As `range_bar_set_end`, but a bar with `extend_end` may pass its upper bound.
ValueSpan range_bar_drag_end(const RangeBarValues& bar, float end);
/// Moves by whole steps and keeps the length.
ValueSpan range_bar_move(const RangeBarValues& bar, float delta);

} // namespace corvane::ui
