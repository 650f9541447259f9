#include "corvane_document/types/keyframe.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {

bool is_finite(const Easing& easing) {
    const auto* bezier = std::get_if<CubicBezierEasing>(&easing);
    return !bezier || all_finite(bezier->x1, bezier->y1, bezier->x2, bezier->y2);
}

bool validate_easing(const Easing& easing) {
    if (const auto* bezier = std::get_if<CubicBezierEasing>(&easing))
        return is_finite(easing) && in_unit_range(bezier->x1) && in_unit_range(bezier->x2);
    if (const auto* steps = std::get_if<StepsEasing>(&easing)) return steps->count != 0;
    return true;
}

bool is_finite_value(const KeyframeValue& value) {
    return match(
        value, [](float scalar) { return std::isfinite(scalar); }, [](const Color& color) { return is_finite(color); },
        [](const PathGeometry& path) { return is_finite(path); },
        [](const CounterValue& counter) { return std::isfinite(counter.number); }, [](const auto&) { return true; });
}

} // namespace corvane::document
