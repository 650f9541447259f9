#pragma once

namespace corvane::ui {

/// A colour with sRGB-encoded channels and straight alpha, each from 0 to 1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Rgba from_bytes(int red, int green, int blue, float alpha = 1) {
        return {static_cast<float>(red) / 255, static_cast<float>(green) / 255, static_cast<float>(blue) / 255, alpha};
    }

    constexpr Rgba with_alpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Rgba faded(float opacity) const { return with_alpha(a * opacity); }
    /// Of the encoded channels: good enough to tell light from dark.
    constexpr float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

    bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba white{1, 1, 1, 1};
inline constexpr Rgba transparent{0, 0, 0, 0};

} // namespace corvane::ui
