#include "corvane_intent/keyframe.hpp"

#include "corvane_base/overloaded.hpp"

#include <cmath>

namespace corvane::intent {

bool is_valid_easing(const document::Easing& easing) {
    const auto is_valid_control = [](float x, float y) {
        return x >= 0 && x <= 1 && std::abs(y) <= max_easing_overshoot;
    };
    return match(
        easing, [](const document::LinearEasing&) { return true; },
        [&](const document::CubicBezierEasing& curve) {
            return is_valid_control(curve.x1, curve.y1) && is_valid_control(curve.x2, curve.y2);
        },
        [](const document::StepsEasing& steps) { return steps.count >= 1 && steps.count <= max_easing_steps; });
}

} // namespace corvane::intent
