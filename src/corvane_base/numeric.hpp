#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>
#include <utility>

namespace corvane {

/// 2^-23 and 2^-52.
inline constexpr float f32_epsilon = std::numeric_limits<float>::epsilon();
inline constexpr double f64_epsilon = std::numeric_limits<double>::epsilon();

/// Truncates towards zero and clamps to the integer's range; NaN gives 0.
template <std::integral Integer, std::floating_point Float>
constexpr Integer saturating_cast(Float value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;
    if (value <= static_cast<Float>(Limits::min())) return Limits::min();
    if (value >= static_cast<Float>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

template <std::integral Integer, std::integral Source>
constexpr Integer saturating_cast(Source value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::cmp_less(value, Limits::min())) return Limits::min();
    if (std::cmp_greater(value, Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

/// Rounds halves away from zero, then saturates.
template <std::integral Integer, std::floating_point Float>
Integer round_to(Float value) {
    return saturating_cast<Integer>(std::round(value));
}

template <std::floating_point Float>
constexpr Float to_radians(Float degrees) {
    return degrees * static_cast<Float>(std::numbers::pi / 180);
}

template <std::floating_point Float>
constexpr Float to_degrees(Float radians) {
    return radians * static_cast<Float>(180 / std::numbers::pi);
}

/// The remainder that is never negative.
template <std::floating_point Float>
Float euclidean_remainder(Float value, Float divisor) {
    const Float remainder = std::fmod(value, divisor);
    return remainder < 0 ? remainder + std::abs(divisor) : remainder;
}

/// `from + (to - from) * amount`, exactly so; `std::lerp` rounds differently.
template <std::floating_point Float>
constexpr Float mix(Float from, Float to, Float amount) {
    return from + (to - from) * amount;
}

constexpr bool all_finite(std::floating_point auto... values) { return (std::isfinite(values) && ...); }

} // namespace corvane
