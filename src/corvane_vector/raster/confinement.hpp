#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

namespace corvane::vector {

/// A stretch of a subpath, and how far along that subpath it begins.
struct VisibleRun {
    BezierPath path;
    double start_length = 0;
};

/// Cairo's coordinates are fixed-point numbers that wrap around a few million pixels out, and a zoomed canvas goes
/// far beyond that. This replaces a path by one that looks the same inside the view and stays near it.
class Confinement {
public:
    /// `reach` is how far from the path drawing can show.
    Confinement(const Rect& view, double reach);

    /// Whether a path with these bounds can be drawn as it is.
    bool holds(const Rect& bounds) const { return limit_.contains(bounds); }

    /// For filling: every subpath counts as closed.
    BezierPath confine_area(const BezierPath& path) const { return confine(path, true); }
    /// For a solid stroke.
    BezierPath confine_line(const BezierPath& path) const { return confine(path, false); }
    /// For a dashed stroke, whose lengths are measured under `to_local`.
    std::vector<VisibleRun> visible_runs(const BezierPath& path, const Affine& to_local) const;

private:
    BezierPath confine(const BezierPath& path, bool closes_subpaths) const;
    template <class Visit>
    void split(const Cubic& curve, const Visit& visit, int depth = 0) const;
    Point clamp(Point point) const;

    Rect view_;
    Rect limit_;
};

} // namespace corvane::vector
