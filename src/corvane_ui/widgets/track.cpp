#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {

Track Track::inside(UiRect rect) {
    constexpr float knob_radius = 7;
    const float margin = std::min(rect.width() / 2, knob_radius);
    return {rect.x0 + margin, rect.width() - 2 * margin};
}

float Track::value_at(const ValueRange& range, float x) const {
    return range.snap(range.lo + range.span() * fraction_at(x));
}

float Track::knob_value_at(const ValueRange& range, float x) const {
    return fraction_at(x) == 1 ? range.hi : value_at(range, x);
}

float stepped_by_key(const ValueRange& range, float value, KeyKind key) {
    if (key == KeyKind::Home) return range.lo;
    if (key == KeyKind::End) return range.hi;
    const bool increases = key == KeyKind::ArrowRight || key == KeyKind::ArrowUp;
    return range.snap(increases ? value + range.step : value - range.step);
}

} // namespace corvane::ui
