#include "corvane_base/geometry/bezier_path.hpp"

#include "corvane_base/numeric.hpp"

#include <numbers>

namespace corvane {
namespace {

constexpr double quarter_turn = std::numbers::pi / 2;
constexpr int most_arc_pieces = 64;

Cubic curve_of(Point from, const PathElement& element) {
    return {from, element.control1, element.control2, element.to};
}

double length_of(Point from, const PathElement& element) {
    if (element.verb == PathVerb::Move) return 0;
    return element.verb == PathVerb::Curve ? curve_of(from, element).arc_length() : distance(from, element.to);
}

} // namespace

BezierPath BezierPath::rectangle(const Rect& rect) { return polygon(rect.corners()); }

BezierPath BezierPath::rounded_rectangle(const Rect& rect, double radius) {
    const Rect box = Rect::from_points({rect.x0, rect.y0}, {rect.x1, rect.y1});
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    if (!(radius > 0)) return rectangle(box);

    BezierPath path;
    double angle = 2 * quarter_turn;
    constexpr std::array<Vec2, 4> outward{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    const auto centers = box.inflated(-radius).corners();
    for (std::size_t corner = 0; corner < centers.size(); ++corner, angle += quarter_turn) {
        const Point start = centers[corner] + outward[corner] * radius;
        corner == 0 ? path.move_to(start) : path.line_to(start);
        path.arc(centers[corner], {radius, radius}, angle, quarter_turn);
    }
    path.close();
    return path;
}

BezierPath BezierPath::ellipse(const Rect& rect) {
    BezierPath path;
    path.move_to({rect.x1, rect.center().y});
    path.arc(rect.center(), rect.size() / 2, 0, 4 * quarter_turn);
    path.elements_.back().to = path.subpath_start_;
    path.close();
    return path;
}

BezierPath BezierPath::polygon(std::span<const Point> points) {
    BezierPath path;
    path.elements_.reserve(points.size() + 1);
    for (const Point point : points) path.empty() ? path.move_to(point) : path.line_to(point);
    path.close();
    return path;
}

void BezierPath::continue_subpath(Point first_point) {
    if (empty()) {
        move_to(first_point);
    } else if (elements_.back().verb == PathVerb::Close) {
        move_to(subpath_start_);
    }
}

void BezierPath::move_to(Point to) {
    subpath_start_ = to;
    elements_.push_back({PathVerb::Move, to});
}

void BezierPath::line_to(Point to) {
    continue_subpath(to);
    elements_.push_back({PathVerb::Line, to});
}

void BezierPath::quad_to(Point control, Point to) {
    continue_subpath(control);
    const Cubic curve = Cubic::quadratic(current_point(), control, to);
    curve_to(curve.p1, curve.p2, to);
}

void BezierPath::curve_to(Point control1, Point control2, Point to) {
    continue_subpath(control1);
    elements_.push_back({PathVerb::Curve, to, control1, control2});
}

void BezierPath::arc(Point center, Vec2 radii, double start, double sweep) {
    const int pieces = std::clamp(saturating_cast<int>(std::ceil(std::abs(sweep) / quarter_turn)), 1, most_arc_pieces);
    const double step = sweep / pieces;
    const double handle = 4.0 / 3 * std::tan(step / 4);
    const Affine place = Affine::translate(center) * Affine::scale(radii.x, radii.y);
    Vec2 from = Vec2::from_angle(start);
    continue_subpath(place * from);
    for (int piece = 1; piece <= pieces; ++piece) {
        const Vec2 to = Vec2::from_angle(start + step * piece);
        curve_to(place * (from + Vec2{-from.y, from.x} * handle), place * (to - Vec2{-to.y, to.x} * handle),
                 place * to);
        from = to;
    }
}

void BezierPath::close() {
    if (!empty() && elements_.back().verb != PathVerb::Close) elements_.push_back({PathVerb::Close, subpath_start_});
}

void BezierPath::append(const BezierPath& other, const Affine& transform) {
    for (PathElement element : other.elements_) {
        element.to = transform * element.to;
        if (element.verb == PathVerb::Move) subpath_start_ = element.to;
        if (element.verb == PathVerb::Curve) {
            element.control1 = transform * element.control1;
            element.control2 = transform * element.control2;
        }
        elements_.push_back(element);
    }
}

bool BezierPath::is_finite() const {
    return std::ranges::all_of(elements_, [](const PathElement& element) {
        return element.to.is_finite() && element.control1.is_finite() && element.control2.is_finite();
    });
}

BezierPath BezierPath::transformed(const Affine& transform) const {
    BezierPath path;
    path.elements_.reserve(elements_.size());
    path.append(*this, transform);
    return path;
}

std::optional<Rect> BezierPath::bounds() const {
    if (empty()) return std::nullopt;
    Point from = elements_.front().to;
    Rect box = Rect::from_points(from, from);
    for (const PathElement& element : elements_) {
        box =
            element.verb == PathVerb::Curve ? box.united(curve_of(from, element).bounds()) : box.including(element.to);
        from = element.to;
    }
    return box;
}

std::optional<Rect> BezierPath::control_bounds() const {
    if (empty()) return std::nullopt;
    Rect box = Rect::from_points(elements_.front().to, elements_.front().to);
    for (const PathElement& element : elements_) {
        box = box.including(element.to);
        if (element.verb == PathVerb::Curve) box = box.including(element.control1).including(element.control2);
    }
    return box;
}

double BezierPath::arc_length() const {
    double length = 0;
    Point from;
    for (const PathElement& element : elements_) {
        length += length_of(from, element);
        from = element.to;
    }
    return length;
}

BezierPath BezierPath::truncated(double length) const {
    BezierPath path;
    for (const PathElement& element : elements_) {
        if (!(length > 0)) break;
        const Point from = path.current_point();
        const double needed = length_of(from, element);
        if (element.verb == PathVerb::Move) {
            path.move_to(element.to);
        } else if (needed <= length) {
            path.elements_.push_back(element);
        } else if (element.verb == PathVerb::Curve) {
            const Cubic curve = curve_of(from, element);
            const Cubic part = curve.subsegment(0, curve.parameter_at_length(length));
            path.curve_to(part.p1, part.p2, part.p3);
        } else {
            path.line_to(mix(from, element.to, length / needed));
        }
        length -= needed;
    }
    return path;
}

std::vector<Polyline> BezierPath::flattened(double tolerance) const {
    std::vector<Polyline> polylines;
    for (const PathElement& element : elements_) {
        if (element.verb == PathVerb::Move) polylines.emplace_back();
        auto& [points, closed] = polylines.back();
        switch (element.verb) {
        case PathVerb::Move:
        case PathVerb::Line: points.push_back(element.to); break;
        case PathVerb::Curve: curve_of(points.back(), element).flatten(tolerance, points); break;
        case PathVerb::Close:
            closed = true;
            if (points.size() > 1 && points.back() == points.front()) points.pop_back();
            break;
        }
    }
    return polylines;
}

int winding_number(std::span<const Polyline> outline, Point point) {
    int winding = 0;
    for (const auto& [points, closed] : outline) {
        for (std::size_t index = 0; index < points.size(); ++index) {
            const Point from = points[index];
            const Point to = points[(index + 1) % points.size()];
            const double side = (to - from).cross(point - from);
            if (from.y <= point.y && to.y > point.y && side > 0) ++winding;
            if (from.y > point.y && to.y <= point.y && side < 0) --winding;
        }
    }
    return winding;
}

} // namespace corvane
