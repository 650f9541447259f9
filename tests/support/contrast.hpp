#pragma once

#include "corvane_ui/rgba.hpp"

#include <algorithm>
#include <cmath>

// Contrast as accessibility guidelines reckon it, of colours mixed as the UI renderer mixes them: in linear light.
namespace corvane::test {

/// The least contrast of a text against what it stands on, and of an icon, which is read by its shape.
inline constexpr double least_text_contrast = 4.5;
inline constexpr double least_icon_contrast = 3.0;

inline double linear_light(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

inline double encoded_light(double channel) {
    channel = std::clamp(channel, 0.0, 1.0);
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

inline double relative_luminance(ui::Rgba colour) {
    return 0.2126 * linear_light(colour.r) + 0.7152 * linear_light(colour.g) + 0.0722 * linear_light(colour.b);
}

/// The opaque colour of `top`, faded by `opacity`, laid over the opaque `under`.
inline ui::Rgba laid_over(ui::Rgba top, ui::Rgba under, float opacity = 1) {
    const double alpha = std::clamp(static_cast<double>(top.a) * opacity, 0.0, 1.0);
    const auto mix = [&](float over, float below) {
        return static_cast<float>(encoded_light(linear_light(over) * alpha + linear_light(below) * (1 - alpha)));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

/// How far two opaque colours stand apart: 1 for equal ones, 21 for black and white.
inline double contrast_ratio(ui::Rgba first, ui::Rgba second) {
    const double a = relative_luminance(first), b = relative_luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// How far a colour, perhaps translucent, laid over the opaque `under` stands out from it.
inline double contrast_over(ui::Rgba over, ui::Rgba under) { return contrast_ratio(laid_over(over, under), under); }

} // namespace corvane::test
