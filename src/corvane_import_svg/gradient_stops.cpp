#include "corvane_import_svg/gradient_stops.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvane::import_svg {
namespace {

using document::Color;
using document::GradientStop;

Color mix(const Color& a, const Color& b, double t) {
    const auto lerp = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

double color_distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

} // namespace

void reduce_stops(std::vector<GradientStop>& stops) {
    while (stops.size() > document::max_gradient_stops) {
        std::size_t weakest = 1;
        double least = INFINITY;
        for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
            const GradientStop& before = stops[i - 1];
            const GradientStop& after = stops[i + 1];
            const double span = after.offset - before.offset;
            const double t = span > 0 ? (stops[i].offset - before.offset) / span : 0.5;
            const double error = color_distance(mix(before.color, after.color, t), stops[i].color);
            if (error < least) least = error, weakest = i;
        }
        stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(weakest));
    }
}

Color average_color(const std::vector<GradientStop>& stops) {
    Color sum{0, 0, 0, 0};
    for (const GradientStop& stop : stops) {
        sum.r += stop.color.r, sum.g += stop.color.g, sum.b += stop.color.b, sum.a += stop.color.a;
    }
    const auto n = static_cast<float>(std::max<std::size_t>(stops.size(), 1));
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

} // namespace corvane::import_svg
