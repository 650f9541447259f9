#include "corvane_document/evaluation/easing.hpp"

#include "corvane_base/overloaded.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::document {
namespace {

constexpr int bisection_steps = 16;

float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

/// One coordinate of a cubic Bezier from 0 to 1.
float bezier_coordinate(float first, float second, float s) {
    const float rest = 1 - s;
    return 3 * s * rest * rest * first + 3 * s * s * rest * second + s * s * s;
}

float ease_bezier(const CubicBezierEasing& curve, float progress) {
    if (progress == 0 || progress == 1) return progress;
    const float x1 = clamp_progress(curve.x1);
    const float x2 = clamp_progress(finite_or(curve.x2, 1));
    float low = 0, high = 1;
    for (int step = 0; step < bisection_steps; ++step) {
        const float middle = (low + high) / 2;
        (bezier_coordinate(x1, x2, middle) < progress ? low : high) = middle;
    }
    return bezier_coordinate(finite_or(curve.y1, 0), finite_or(curve.y2, 1), (low + high) / 2);
}

float ease_steps(const StepsEasing& steps, float progress) {
    const auto count = static_cast<float>(std::max(steps.count, 1u));
    const float step = std::floor(progress * count);
    return steps.position == StepPosition::End ? step / count : std::min((step + 1) / count, 1.0f);
}

} // namespace

float clamp_progress(float progress) { return std::clamp(finite_or(progress, 0), 0.0f, 1.0f); }

float ease_progress(const Easing& easing, float progress) {
    progress = clamp_progress(progress);
    return match(
        easing, [&](const LinearEasing&) { return progress; },
        [&](const CubicBezierEasing& curve) { return ease_bezier(curve, progress); },
        [&](const StepsEasing& steps) { return ease_steps(steps, progress); });
}

} // namespace corvane::document
