#pragma once

#include "corvane_base/geometry/rect.hpp"

#include <optional>

namespace corvane {

/// (x, y) becomes (a x + c y + e, b x + d y + f). The identity by default.
struct Affine {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    static constexpr Affine translate(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }
    static constexpr Affine scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static constexpr Affine scale(double factor) { return scale(factor, factor); }
    /// Clockwise on screen.
    static Affine rotate(double radians);

    /// Applies `first`, then this.
    constexpr Affine operator*(const Affine& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,     a * first.c + c * first.d,
                b * first.c + d * first.d, a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    constexpr Point operator*(Point point) const {
        return {a * point.x + c * point.y + e, b * point.x + d * point.y + f};
    }
    /// Leaves the translation out.
    constexpr Vec2 map_vector(Vec2 vector) const { return {a * vector.x + c * vector.y, b * vector.x + d * vector.y}; }
    /// The box around the mapped corners.
    Rect map_bounds(const Rect& rect) const;

    constexpr Vec2 translation() const { return {e, f}; }
    constexpr double determinant() const { return a * d - b * c; }
    /// The most that any length grows.
    double largest_scale() const;
    bool is_finite() const;
    bool is_invertible() const { return inverse().has_value(); }
    std::optional<Affine> inverse() const;

    bool operator==(const Affine&) const = default;
};

} // namespace corvane
