#pragma once

#include "corvane_base/geometry/rect.hpp"

#include <vector>

namespace corvane {

/// One cubic Bezier segment, with its parameter running from 0 to 1.
struct Cubic {
    Point p0;
    Point p1;
    Point p2;
    Point p3;

    /// A straight segment that is travelled at constant speed.
    static Cubic line(Point from, Point to);
    static Cubic quadratic(Point from, Point control, Point to);

    Point at(double t) const;
    Vec2 derivative(double t) const;
    Cubic subsegment(double from, double to) const;
    /// Tight: around the curve, not its handles.
    Rect bounds() const;
    double arc_length() const;
    /// The parameter at which the curve has covered `length`.
    double parameter_at_length(double length) const;
    /// Appends the points after `p0` of a polyline that stays within `tolerance` of the curve.
    void flatten(double tolerance, std::vector<Point>& points) const;
};

} // namespace corvane
