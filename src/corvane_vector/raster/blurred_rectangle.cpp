#include "corvane_vector/raster/blurred_rectangle.hpp"

#include <numbers>

namespace corvane::vector {
namespace {

/// In deviations: beyond this the Gaussian adds less than half a level of 255.
constexpr double tail = 3;
/// In pixels: the spread of a pixel's own area, which keeps the faintest blur antialiased.
constexpr double min_deviation = 0.3;
constexpr int corner_slices = 6;

/// The share of a standard Gaussian that lies below a value, from a table.
class NormalDistribution {
public:
    NormalDistribution() {
        const double total = std::erf(tail / std::numbers::sqrt2);
        for (std::size_t index = 0; index < shares_.size(); ++index) {
            const double value = static_cast<double>(index) / steps_per_deviation - tail;
            shares_[index] = static_cast<float>(0.5 + 0.5 * std::erf(value / std::numbers::sqrt2) / total);
        }
    }

    float below(double value) const {
        return shares_[static_cast<std::size_t>((std::clamp(value, -tail, tail) + tail) * steps_per_deviation + 0.5)];
    }
    float between(double from, double to) const { return below(to) - below(from); }

private:
    static constexpr double steps_per_deviation = 512;
    std::array<float, static_cast<std::size_t>(2 * tail * steps_per_deviation) + 1> shares_{};
};

const NormalDistribution normal;

/// A rounded rectangle around the origin, measured in deviations of the blur.
struct RoundedBox {
    Vec2 half_size;
    double radius;

    /// The blur of the sharp box separates into its two axes; each corner near enough then takes its share away.
    float coverage(Point point) const {
        float covered = normal.between(-half_size.x - point.x, half_size.x - point.x) *
                        normal.between(-half_size.y - point.y, half_size.y - point.y);
        const Vec2 corner_center = half_size - Vec2{radius, radius};
        for (const double x : {point.x - corner_center.x, -point.x - corner_center.x}) {
            if (x <= -tail) continue;
            for (const double y : {point.y - corner_center.y, -point.y - corner_center.y}) {
                if (y > -tail) covered -= cut_by_corner(std::max(x, y), std::min(x, y));
            }
        }
        return covered;
    }

    /// The blur of what lies between a corner's arc and its sharp tip, at a point measured from the arc's centre.
    /// It is summed in slices along `across`, the axis on which the arc near the point is the more level.
    float cut_by_corner(double along, double across) const {
        const double clearance = radius - tail;
        if (clearance > 0 && along * along + across * across < clearance * clearance) return 0;
        const double first = std::max(0.0, across - tail);
        const double step = (std::min(radius, across + tail) - first) / corner_slices;
        if (step <= 0) return 0;
        float cut = 0;
        for (int slice = 0; slice < corner_slices; ++slice) {
            const double from = first + slice * step;
            const double middle = from + step / 2;
            const double arc = std::sqrt(radius * radius - middle * middle);
            cut += normal.between(from - across, from + step - across) * normal.between(arc - along, radius - along);
        }
        return cut;
    }
};

} // namespace

void blurred_rectangle_coverage(const BlurredRectangleItem& item, const Affine& transform, const PixelRect& area,
                                std::uint8_t* coverage, std::ptrdiff_t stride) {
    const double deviation = std::max(item.deviation, min_deviation / transform.largest_scale());
    const auto to_box = (transform * Affine::translate(item.rect.center()) * Affine::scale(deviation)).inverse();
    if (!to_box) return;
    const RoundedBox box{item.rect.size() / (2 * deviation), item.corner_radius / deviation};
    const Rect covered = Rect::from_center_size({}, box.half_size * 2).inflated(item.reach_in_deviations);

    for (std::int64_t y = area.y0; y < area.y1; ++y, coverage += stride) {
        for (std::int64_t x = area.x0; x < area.x1; ++x) {
            const Point point = *to_box * Point{static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5};
            const float share = covered.contains(point) ? std::clamp(box.coverage(point), 0.0f, 1.0f) : 0.0f;
            coverage[x - area.x0] = static_cast<std::uint8_t>(share * 255 + 0.5f);
        }
    }
}

} // namespace corvane::vector
