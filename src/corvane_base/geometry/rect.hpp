#pragma once

#include "corvane_base/geometry/vec2.hpp"

#include <algorithm>
#include <array>

namespace corvane {

/// An axis-aligned box from (x0, y0) to (x1, y1).
struct Rect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    static constexpr Rect from_origin_size(Point origin, Vec2 size) {
        return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
    }
    static constexpr Rect from_center_size(Point center, Vec2 size) {
        return from_origin_size(center - size / 2, size);
    }
    /// The corners may come in any order.
    static constexpr Rect from_points(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    constexpr double width() const { return x1 - x0; }
    constexpr double height() const { return y1 - y0; }
    constexpr Vec2 size() const { return {width(), height()}; }
    constexpr Point origin() const { return {x0, y0}; }
    constexpr Point center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    /// Clockwise on screen, from the top left.
    constexpr std::array<Point, 4> corners() const { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }
    /// Without area, or not a number.
    constexpr bool is_empty() const { return !(x1 > x0 && y1 > y0); }
    bool is_finite() const { return Point{x0, y0}.is_finite() && Point{x1, y1}.is_finite(); }

    /// Edges count as inside.
    constexpr bool contains(Point point) const {
        return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
    }
    constexpr bool contains(const Rect& other) const {
        return other.x0 >= x0 && other.x1 <= x1 && other.y0 >= y0 && other.y1 <= y1;
    }
    /// Touching counts.
    constexpr bool overlaps(const Rect& other) const {
        return other.x0 <= x1 && other.x1 >= x0 && other.y0 <= y1 && other.y1 >= y0;
    }

    constexpr Rect united(const Rect& other) const {
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
    }
    constexpr Rect including(Point point) const { return united({point.x, point.y, point.x, point.y}); }
    /// Empty, never inside out, when the two are apart.
    constexpr Rect intersected(const Rect& other) const {
        const double left = std::max(x0, other.x0);
        const double top = std::max(y0, other.y0);
        return {left, top, std::max(left, std::min(x1, other.x1)), std::max(top, std::min(y1, other.y1))};
    }
    constexpr Rect inflated(double dx, double dy) const { return {x0 - dx, y0 - dy, x1 + dx, y1 + dy}; }
    constexpr Rect inflated(double margin) const { return inflated(margin, margin); }
    constexpr Rect translated(Vec2 by) const { return {x0 + by.x, y0 + by.y, x1 + by.x, y1 + by.y}; }
    Rect rounded_out() const { return {std::floor(x0), std::floor(y0), std::ceil(x1), std::ceil(y1)}; }

    bool operator==(const Rect&) const = default;
};

} // namespace corvane
