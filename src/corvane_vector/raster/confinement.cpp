#include "corvane_vector/raster/confinement.hpp"

namespace corvane::vector {
namespace {

/// In pixels, around the view.
constexpr double limit_margin = 8192;
/// Enough halvings to bring the largest drawable curve down to the margin.
constexpr int max_split_depth = 340;

Cubic segment_of(Point from, const PathElement& element) {
    if (element.verb != PathVerb::Curve) return Cubic::line(from, element.to);
    return {from, element.control1, element.control2, element.to};
}

} // namespace

Confinement::Confinement(const Rect& view, double reach)
    : view_(view.inflated(reach + 1)), limit_(view_.inflated(limit_margin)) {}

/// Halves `curve` until each piece is either inside the limit (true) or wholly to one side of the view (false).
template <class Visit>
void Confinement::split(const Cubic& curve, const Visit& visit, int depth) const {
    const Rect hull = Rect::from_points(curve.p0, curve.p1).including(curve.p2).including(curve.p3);
    if (limit_.contains(hull)) return visit(curve, true);
    if (!view_.overlaps(hull) || depth == max_split_depth) return visit(curve, false);
    split(curve.subsegment(0, 0.5), visit, depth + 1);
    split(curve.subsegment(0.5, 1), visit, depth + 1);
}

Point Confinement::clamp(Point point) const {
    return {std::clamp(point.x, limit_.x0, limit_.x1), std::clamp(point.y, limit_.y0, limit_.y1)};
}

// Clamping keeps a hidden piece on its side of the view, so the path still winds around the view as it did.
BezierPath Confinement::confine(const BezierPath& path, bool closes_subpaths) const {
    BezierPath result;
    const auto add = [&](const Cubic& piece, bool is_near) {
        is_near ? result.curve_to(piece.p1, piece.p2, piece.p3) : result.line_to(clamp(piece.p3));
    };
    Point start;
    Point current;
    const auto end_subpath = [&] {
        if (closes_subpaths && current != start) split(Cubic::line(current, start), add);
    };
    for (const PathElement& element : path.elements()) {
        if (element.verb == PathVerb::Move) {
            end_subpath();
            start = element.to;
            result.move_to(clamp(start));
        } else {
            split(segment_of(current, element), add);
            if (element.verb == PathVerb::Close) result.close();
        }
        current = element.to;
    }
    end_subpath();
    return result;
}

std::vector<VisibleRun> Confinement::visible_runs(const BezierPath& path, const Affine& to_local) const {
    std::vector<VisibleRun> runs;
    bool is_in_run = false;
    double length = 0;
    const auto add = [&](const Cubic& piece, bool is_near) {
        if (is_near && !is_in_run) runs.emplace_back(BezierPath(), length).path.move_to(piece.p0);
        if (is_near) runs.back().path.curve_to(piece.p1, piece.p2, piece.p3);
        is_in_run = is_near;
        length +=
            Cubic{to_local * piece.p0, to_local * piece.p1, to_local * piece.p2, to_local * piece.p3}.arc_length();
    };
    Point current;
    for (const PathElement& element : path.elements()) {
        if (element.verb == PathVerb::Move) {
            is_in_run = false;
            length = 0;
        } else {
            split(segment_of(current, element), add);
        }
        current = element.to;
    }
    return runs;
}

} // namespace corvane::vector
