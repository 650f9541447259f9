#pragma once

#include "corvane_base/geometry/rect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The interface is laid out in single precision, in logical pixels of the window, with y growing downwards.

namespace corvane::ui {

/// A point, an offset or a size.
struct UiVec2 {
    float x = 0;
    float y = 0;

    constexpr UiVec2 operator+(UiVec2 other) const { return {x + other.x, y + other.y}; }
    constexpr UiVec2 operator-(UiVec2 other) const { return {x - other.x, y - other.y}; }
    constexpr UiVec2 operator-() const { return {-x, -y}; }
    constexpr UiVec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr UiVec2& operator+=(UiVec2 other) { return *this = *this + other; }
    constexpr UiVec2& operator-=(UiVec2 other) { return *this = *this - other; }
    bool operator==(const UiVec2&) const = default;

    constexpr float length_squared() const { return x * x + y * y; }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
};

struct Insets {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;

    static constexpr Insets all(float amount) { return {amount, amount, amount, amount}; }
    bool operator==(const Insets&) const = default;
};

struct CornerRadii {
    float top_left = 0;
    float top_right = 0;
    float bottom_right = 0;
    float bottom_left = 0;

    static constexpr CornerRadii all(float radius) { return {radius, radius, radius, radius}; }
    bool operator==(const CornerRadii&) const = default;
};

struct UiRect {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    /// Contains no point, and stays so under any intersection.
    static constexpr UiRect empty() {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return {infinity, infinity, -infinity, -infinity};
    }
    static constexpr UiRect from_origin_size(UiVec2 origin, UiVec2 size) {
        return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
    }
    static constexpr UiRect from_center_size(UiVec2 center, UiVec2 size) {
        return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2, center.y + size.y / 2};
    }

    /// Never negative.
    constexpr float width() const { return std::max(0.0f, x1 - x0); }
    constexpr float height() const { return std::max(0.0f, y1 - y0); }
    constexpr UiVec2 size() const { return {width(), height()}; }
    constexpr UiVec2 origin() const { return {x0, y0}; }
    constexpr UiVec2 center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    constexpr bool has_area() const { return x1 > x0 && y1 > y0; }
    bool is_finite() const { return origin().is_finite() && UiVec2{x1, y1}.is_finite(); }

    /// Edges count as inside.
    constexpr bool contains(UiVec2 point) const {
        return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
    }
    /// `empty()` when the two are apart.
    constexpr UiRect intersected(UiRect other) const {
        const UiRect both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                          std::min(y1, other.y1)};
        return both.x1 >= both.x0 && both.y1 >= both.y0 ? both : empty();
    }
    constexpr UiRect inset(Insets by) const { return {x0 + by.left, y0 + by.top, x1 - by.right, y1 - by.bottom}; }
    constexpr UiRect inflated(float margin) const { return inset(Insets::all(-margin)); }

    bool operator==(const UiRect&) const = default;
};

// To and from the double-precision geometry of the canvas.
constexpr UiVec2 to_ui(Vec2 vector) { return {static_cast<float>(vector.x), static_cast<float>(vector.y)}; }
constexpr UiRect to_ui(const Rect& rect) {
    return {static_cast<float>(rect.x0), static_cast<float>(rect.y0), static_cast<float>(rect.x1),
            static_cast<float>(rect.y1)};
}
constexpr Vec2 widened(UiVec2 vector) { return {vector.x, vector.y}; }
constexpr Rect widened(UiRect rect) { return {rect.x0, rect.y0, rect.x1, rect.y1}; }

enum class Axis : std::uint8_t { Horizontal, Vertical };

// These let one piece of code serve rows and columns alike.
constexpr Axis perpendicular(Axis axis) { return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal; }
constexpr float along(Axis axis, UiVec2 vector) { return axis == Axis::Horizontal ? vector.x : vector.y; }
constexpr float across(Axis axis, UiVec2 vector) { return along(perpendicular(axis), vector); }
constexpr UiVec2 oriented(Axis axis, float main, float cross) {
    return axis == Axis::Horizontal ? UiVec2{main, cross} : UiVec2{cross, main};
}

inline float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

/// Clamps to 0..1; NaN gives 0.
constexpr float clamp_unit(float value) { return std::min(std::max(0.0f, value), 1.0f); }

} // namespace corvane::ui
