#include "corvane_vector/outline/dashes.hpp"

#include "corvane_base/numeric.hpp"

namespace corvane::vector {
namespace {

/// A pattern is drawn solid when its period is below half a pixel or a thousandth of the stroke's reach.
constexpr double min_period_pixels = 0.5;
constexpr double min_period_per_reach = 1e-3;
/// Ends the walk where a distance is so large that adding a period no longer changes it.
constexpr int max_periods_per_segment = 20'000;

/// A dash that runs over the start of a closed contour is one dash, with a join there.
void join_across_start(const Contour& contour, std::vector<Contour>& pieces) {
    if (!contour.closed || pieces.empty() || pieces.front().vertices.front().distance != 0 ||
        pieces.back().vertices.back().distance != contour.vertices.back().distance) {
        return;
    }
    if (pieces.size() == 1) {
        pieces.front().closed = true;
        return;
    }
    std::ranges::copy(pieces.front().vertices, std::back_inserter(pieces.back().vertices));
    pieces.erase(pieces.begin());
}

} // namespace

DashPattern::DashPattern(const StrokeStyle& style, const Affine& transform) : transform_(transform) {
    const std::vector<double>& lengths = style.dashes;
    if (std::ranges::any_of(lengths, [](double length) { return !(length >= 0); })) return;

    // An odd number of lengths swaps dashes and gaps on every other round.
    const std::size_t count = lengths.size() % 2 == 0 ? lengths.size() : 2 * lengths.size();
    double drawn = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const double length = lengths[index % lengths.size()];
        if (index % 2 == 0) {
            dashes_.push_back({period_, period_ + length});
            drawn += length;
        }
        period_ += length;
    }

    const double smallest_scale = std::abs(transform.determinant()) / transform.largest_scale();
    if (period_ == 0 || !std::isfinite(period_)) {
        dashes_.clear();
    } else if (period_ * smallest_scale < min_period_pixels || period_ < style.reach() * min_period_per_reach) {
        dashes_.clear();
        // Any other cap closes the gaps.
        if (style.cap == LineCap::Butt) ink_share_ = static_cast<float>(drawn / period_);
    } else if (std::isfinite(style.dash_offset)) {
        offset_ = euclidean_remainder(style.dash_offset, period_);
    }
}

std::vector<Contour> DashPattern::cut(const Contour& contour, const Rect& window) const {
    std::vector<Contour> pieces;
    for (std::size_t index = 1; index < contour.vertices.size(); ++index) {
        const Vertex& from = contour.vertices[index - 1];
        const Vertex& to = contour.vertices[index];
        const bool is_visible = window.overlaps(Rect::from_points(transform_ * from.point, transform_ * to.point));
        if (is_visible && to.distance > from.distance) cut_segment(from, to, pieces);
    }
    join_across_start(contour, pieces);
    return pieces;
}

void DashPattern::cut_segment(const Vertex& from, const Vertex& to, std::vector<Contour>& pieces) const {
    const auto vertex_at = [&](double distance) {
        if (distance <= from.distance) return from;
        if (distance >= to.distance) return to;
        return Vertex{mix(from.point, to.point, (distance - from.distance) / (to.distance - from.distance)), true,
                      distance};
    };
    const double first_period = std::floor((from.distance + offset_) / period_);
    for (int count = 0; count < max_periods_per_segment; ++count) {
        const double origin = (first_period + count) * period_ - offset_;
        for (const Dash& dash : dashes_) {
            const double start = origin + dash.start;
            const double end = origin + dash.end;
            if (start >= to.distance) return;
            if (start < from.distance && end <= from.distance) continue;
            const bool continues =
                start < from.distance && !pieces.empty() && pieces.back().vertices.back().distance == from.distance;
            if (!continues) pieces.push_back({{vertex_at(start)}, false, (to.point - from.point).normalized()});
            pieces.back().vertices.push_back(vertex_at(end));
        }
    }
}

} // namespace corvane::vector
