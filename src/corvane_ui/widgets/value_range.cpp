#include "corvane_ui/widgets/value_range.hpp"

#include "corvane_ui/geometry.hpp"

namespace corvane::ui {

ValueRange ValueRange::sanitized(float min, float max, float step) {
    constexpr float default_step_count = 100;
    min = finite_or(min, 0);
    max = finite_or(max, min + 1);
    ValueRange range{std::min(min, max), std::max(min, max), step};
    if (!std::isfinite(step) || step <= 0) range.step = range.span() > 0 ? range.span() / default_step_count : 1;
    return range;
}

float ValueRange::snap(float value) const {
    const float clamped = std::clamp(finite_or(value, lo), lo, hi);
    const float snapped = lo + step * std::round((clamped - lo) / step);
    return std::isfinite(snapped) ? std::clamp(snapped, lo, hi) : clamped;
}

float ValueRange::fraction(float value) const { return span() > 0 ? clamp_unit((snap(value) - lo) / span()) : 0; }

} // namespace corvane::ui
