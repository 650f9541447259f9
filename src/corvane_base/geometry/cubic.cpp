#include "corvane_base/geometry/cubic.hpp"

#include "corvane_base/numeric.hpp"

namespace corvane {
namespace {

constexpr int most_flattened_pieces = 1024;
constexpr int deepest_length_split = 12;
constexpr double relative_length_accuracy = 1e-7;

/// The roots of a t^2 + b t + c, in the form that loses no digits. One that does not exist is NaN or infinite.
std::array<double, 2> quadratic_roots(double a, double b, double c) {
    const double q = -(b + std::copysign(std::sqrt(b * b - 4 * a * c), b)) / 2;
    return {q / a, c / q};
}

/// Five-point Gauss-Legendre quadrature of the speed.
double estimate_length(const Cubic& curve, double from, double to) {
    struct Sample {
        double place, weight;
    };
    constexpr Sample samples[] = {{0, 0.5688888888888889},
                                  {-0.5384693101056831, 0.4786286704993665},
                                  {0.5384693101056831, 0.4786286704993665},
                                  {-0.9061798459386640, 0.2369268850561891},
                                  {0.9061798459386640, 0.2369268850561891}};
    const double half = (to - from) / 2;
    double sum = 0;
    for (const auto [place, weight] : samples) sum += weight * curve.derivative(from + half * (1 + place)).length();
    return sum * half;
}

double refine_length(const Cubic& curve, double from, double to, double estimate, int depth) {
    const double middle = (from + to) / 2;
    const double first = estimate_length(curve, from, middle);
    const double second = estimate_length(curve, middle, to);
    const bool is_rough = std::abs(first + second - estimate) > relative_length_accuracy * estimate;
    if (!is_rough || depth == deepest_length_split) return first + second;
    return refine_length(curve, from, middle, first, depth + 1) + refine_length(curve, middle, to, second, depth + 1);
}

double length_until(const Cubic& curve, double t) {
    return refine_length(curve, 0, t, estimate_length(curve, 0, t), 0);
}

} // namespace

Cubic Cubic::line(Point from, Point to) { return {from, mix(from, to, 1.0 / 3), mix(from, to, 2.0 / 3), to}; }

Cubic Cubic::quadratic(Point from, Point control, Point to) {
    return {from, mix(from, control, 2.0 / 3), mix(to, control, 2.0 / 3), to};
}

Point Cubic::at(double t) const {
    const double u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec2 Cubic::derivative(double t) const {
    const double u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

Cubic Cubic::subsegment(double from, double to) const {
    const double reach = (to - from) / 3;
    const Point start = at(from);
    const Point end = at(to);
    return {start, start + derivative(from) * reach, end - derivative(to) * reach, end};
}

Rect Cubic::bounds() const {
    Rect box = Rect::from_points(p0, p3);
    if (box.contains(p1) && box.contains(p2)) return box;
    const Vec2 a = p3 - p0 + (p1 - p2) * 3;
    const Vec2 b = (p0 - p1 * 2 + p2) * 2;
    const Vec2 c = p1 - p0;
    for (const auto& extremes : {quadratic_roots(a.x, b.x, c.x), quadratic_roots(a.y, b.y, c.y)})
        for (const double t : extremes)
            if (t > 0 && t < 1) box = box.including(at(t));
    return box;
}

double Cubic::arc_length() const { return length_until(*this, 1); }

// Newton's method, kept inside a shrinking bracket so that cusps cannot throw it off.
double Cubic::parameter_at_length(double length) const {
    const double total = arc_length();
    if (!(length > 0)) return 0;
    if (!(length < total)) return 1;
    double low = 0, high = 1, t = length / total;
    for (int step = 0; step < 40; ++step) {
        const double excess = length_until(*this, t) - length;
        if (std::abs(excess) <= relative_length_accuracy * total) break;
        (excess > 0 ? high : low) = t;
        const double guess = t - excess / derivative(t).length();
        t = guess > low && guess < high ? guess : (low + high) / 2;
    }
    return t;
}

// Wang's formula bounds the error of evenly spaced chords by the curve's second differences.
void Cubic::flatten(double tolerance, std::vector<Point>& points) const {
    const double bend = std::max((p0 - p1 * 2 + p2).length(), (p1 - p2 * 2 + p3).length());
    const int pieces =
        std::clamp(saturating_cast<int>(std::ceil(std::sqrt(0.75 * bend / tolerance))), 1, most_flattened_pieces);
    for (int piece = 1; piece < pieces; ++piece) points.push_back(at(static_cast<double>(piece) / pieces));
    points.push_back(p3);
}

} // namespace corvane
