#pragma once

#include <cmath>

namespace corvane {

/// A place or a displacement in the plane; y points down.
struct Vec2 {
    double x = 0;
    double y = 0;

    static Vec2 from_angle(double radians) { return {std::cos(radians), std::sin(radians)}; }

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    bool operator==(const Vec2&) const = default;

    constexpr double dot(Vec2 other) const { return x * other.x + y * other.y; }
    constexpr double cross(Vec2 other) const { return x * other.y - y * other.x; }
    constexpr double length_squared() const { return dot(*this); }
    double length() const { return std::sqrt(length_squared()); }
    double angle() const { return std::atan2(y, x); }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
    /// Zero stays zero.
    Vec2 normalized() const { return length_squared() > 0 ? *this / length() : Vec2{}; }
};

/// The same type, where a place is meant.
using Point = Vec2;

constexpr Point mix(Point from, Point to, double amount) { return from + (to - from) * amount; }

inline double distance(Point a, Point b) { return (b - a).length(); }

inline double distance_to_segment(Point point, Point start, Point end) {
    const Vec2 along = end - start;
    if (along.length_squared() == 0) return distance(point, start);
    const double amount = (point - start).dot(along) / along.length_squared();
    return distance(point, mix(start, end, std::fmin(std::fmax(amount, 0.0), 1.0)));
}

} // namespace corvane
