#pragma once

#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/widgets/value_range.hpp"

#include <algorithm>

// What the widgets with handles on a horizontal line have in common.

namespace corvane::ui {

/// The stretch of pixels that a range of values is spread over.
struct Track {
    float start = 0;
    float length = 0;

    static Track spanning(UiRect rect) { return {rect.x0, rect.width()}; }
    /// Leaves room at both ends for half a knob.
    static Track inside(UiRect rect);

    float x_at(float fraction) const { return start + length * fraction; }
    /// Clamped to the track.
    float fraction_at(float x) const { return length > 0 ? clamp_unit((x - start) / length) : 0; }
    /// The snapped value under `x`.
    float value_at(const ValueRange& range, float x) const;
    /// As `value_at`, but the far end gives `hi` even when whole steps do not reach it.
    float knob_value_at(const ValueRange& range, float x) const;
};

/// The value after an arrow key, Home or End.
float stepped_by_key(const ValueRange& range, float value, KeyKind key);

/// The first handle or stop that is selected.
std::optional<std::size_t> first_selected(const auto& handles) {
    for (std::size_t index = 0; index < handles.size(); ++index) {
        if (handles[index].selected) return index;
    }
    return std::nullopt;
}

/// The first of the handles nearest to `x`, if it is within `reach`.
std::optional<std::size_t> nearest_handle(const auto& handles, auto position_of, float x, float reach) {
    const auto distance = [&](const auto& handle) { return std::abs(position_of(handle) - x); };
    const auto nearest = std::ranges::min_element(handles, {}, distance);
    if (nearest == handles.end() || !(distance(*nearest) <= reach)) return std::nullopt;
    return nearest - handles.begin();
}

} // namespace corvane::ui
