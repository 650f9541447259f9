#include "corvane_vector/raster/pen.hpp"

#include "corvane_base/numeric.hpp"

#include <numeric>

namespace corvane::vector {
namespace {

/// In pixels. Wider strokes and longer miters would overflow Cairo's coordinates.
constexpr double max_reach = 100'000;
/// In pixels, along the direction that the transform shrinks most.
constexpr double min_dash_period = 0.5;

/// In the order of `LineCap` and of `LineJoin`.
constexpr std::array caps{CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
constexpr std::array joins{CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND};

/// The length after which the pattern repeats; 0 for a pattern that means a solid line.
double period_of(const std::vector<double>& dashes) {
    if (std::ranges::any_of(dashes, [](double length) { return !(length >= 0); })) return 0;
    const double sum = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    if (!std::isfinite(sum)) return 0;
    return dashes.size() % 2 == 0 ? sum : 2 * sum;
}

double drawn_share(const StrokeStyle& style, double period) {
    // Caps close the gaps, and an odd number of lengths swaps dashes and gaps on every other round.
    if (style.cap != LineCap::Butt) return 1;
    if (style.dashes.size() % 2 != 0) return 0.5;
    double drawn = 0;
    for (std::size_t index = 0; index < style.dashes.size(); index += 2) drawn += style.dashes[index];
    return drawn / period;
}

} // namespace

Pen::Pen(const StrokeStyle& style, const Affine& transform)
    : style_(style), transform_(transform), width_(std::min(style.width, max_reach / transform.largest_scale())) {
    const double period = period_of(style.dashes);
    const double smallest_scale = std::abs(transform.determinant()) / transform.largest_scale();
    if (period * smallest_scale >= min_dash_period) {
        dash_period_ = period;
    } else if (period > 0) {
        ink_share_ = static_cast<float>(drawn_share(style, period));
    }
}

double Pen::reach() const { return std::min(style_.reach() * transform_.largest_scale(), max_reach); }

void Pen::stroke(cairo_t* cairo, double start_length) const {
    const cairo_matrix_t matrix{transform_.a, transform_.b, transform_.c, transform_.d, 0, 0};
    cairo_set_matrix(cairo, &matrix);
    cairo_set_line_width(cairo, width_);
    cairo_set_line_cap(cairo, caps[static_cast<std::size_t>(style_.cap)]);
    cairo_set_line_join(cairo, joins[static_cast<std::size_t>(style_.join)]);
    cairo_set_miter_limit(cairo, std::min(style_.miter_limit, 2 * max_reach / (width_ * transform_.largest_scale())));
    if (is_dashed()) {
        // Cairo walks the offset dash by dash.
        const double offset = euclidean_remainder(style_.dash_offset + start_length, dash_period_);
        cairo_set_dash(cairo, style_.dashes.data(), static_cast<int>(style_.dashes.size()),
                       std::isfinite(offset) ? offset : 0);
    }
    cairo_stroke(cairo);
}

} // namespace corvane::vector
