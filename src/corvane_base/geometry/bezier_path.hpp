#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_base/geometry/cubic.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

enum class PathVerb : std::uint8_t { Move, Line, Curve, Close };

/// Only a `Curve` has control points. A `Close` goes `to` the start of its subpath.
struct PathElement {
    PathVerb verb;
    Point to;
    Point control1;
    Point control2;

    bool operator==(const PathElement&) const = default;
};

/// A flattened subpath. A closed one does not repeat its first point.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

/// Subpaths of lines and cubic curves. Every subpath begins with a `Move`, which is supplied where missing.
class BezierPath {
public:
    /// The outlines run clockwise on screen.
    static BezierPath rectangle(const Rect& rect);
    /// The radius is clamped to half the shorter side.
    static BezierPath rounded_rectangle(const Rect& rect, double radius);
    static BezierPath ellipse(const Rect& rect);
    static BezierPath polygon(std::span<const Point> points);

    void move_to(Point to);
    void line_to(Point to);
    void quad_to(Point control, Point to);
    void curve_to(Point control1, Point control2, Point to);
    /// Continues along an ellipse whose point at `start` (radians) is the current point.
    void arc(Point center, Vec2 radii, double start, double sweep);
    void close();
    void append(const BezierPath& other, const Affine& transform = {});

    std::span<const PathElement> elements() const { return elements_; }
    bool empty() const { return elements_.empty(); }
    /// The origin for an empty path.
    Point current_point() const { return empty() ? Point{} : elements_.back().to; }
    bool is_finite() const;

    BezierPath transformed(const Affine& transform) const;
    /// Tight bounds; none for an empty path.
    std::optional<Rect> bounds() const;
    /// Quicker and looser: around the points and handles.
    std::optional<Rect> control_bounds() const;
    double arc_length() const;
    /// The part of the path that is drawn within `length`, across subpaths.
    BezierPath truncated(double length) const;
    std::vector<Polyline> flattened(double tolerance) const;

    bool operator==(const BezierPath&) const = default;

private:
    void continue_subpath(Point first_point);

    std::vector<PathElement> elements_;
    Point subpath_start_;
};

/// How often the polylines, each taken as closed, wind around `point`.
int winding_number(std::span<const Polyline> outline, Point point);

} // namespace corvane
