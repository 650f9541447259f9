#include "corvane_base/geometry/affine.hpp"

#include "corvane_base/numeric.hpp"

namespace corvane {

Affine Affine::rotate(double radians) {
    const auto [cosine, sine] = Vec2::from_angle(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

Rect Affine::map_bounds(const Rect& rect) const {
    const auto corners = rect.corners();
    return Rect::from_points(*this * corners[0], *this * corners[2])
        .united(Rect::from_points(*this * corners[1], *this * corners[3]));
}

// The larger singular value of the linear part.
double Affine::largest_scale() const { return (Vec2{a + d, b - c}.length() + Vec2{a - d, b + c}.length()) / 2; }

bool Affine::is_finite() const { return all_finite(a, b, c, d, e, f); }

std::optional<Affine> Affine::inverse() const {
    const double area = determinant();
    if (area == 0 || !std::isfinite(area)) return std::nullopt;
    const Affine inverted{d / area, -b / area, -c / area, a / area, (c * f - d * e) / area, (b * e - a * f) / area};
    if (!inverted.is_finite()) return std::nullopt;
    return inverted;
}

} // namespace corvane
