#pragma once

#include "corvane_base/geometry/vec2.hpp"

#include <cstdint>
#include <variant>
#include <vector>

namespace corvane::vector {

/// sRGB-encoded with straight alpha. Channels are clamped to 0..1 when drawn.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    Color faded(float opacity) const { return {r, g, b, a * opacity}; }
    bool operator==(const Color&) const = default;
};

struct GradientStop {
    float offset = 0;
    Color color;
};

/// Gradients lie in the coordinates of the shape they fill, and keep their end colours beyond their ends.
struct LinearGradient {
    Point start;
    Point end;
    std::vector<GradientStop> stops;
};

struct RadialGradient {
    Point center;
    double radius = 0;
    std::vector<GradientStop> stops;
};

using Paint = std::variant<Color, LinearGradient, RadialGradient>;

enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Bevel, Miter, Round };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miter_limit = 4;
    /// Lengths drawn and skipped in turn, starting afresh on each subpath. None, or all zero, is a solid line.
    std::vector<double> dashes;
    double dash_offset = 0;

    /// How far from its path the stroke can reach.
    double reach() const;
};

enum class BlendMode : std::uint8_t {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
};

/// The channel within 0..1; not a number gives 0.
inline float unit_clamp(float channel) { return channel > 0 ? std::fmin(channel, 1.0f) : 0.0f; }

} // namespace corvane::vector
