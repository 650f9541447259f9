#include "corvane_vector/outline/coverage.hpp"

#include "corvane_vector/outline/contour.hpp"

#include <bit>
#include <utility>

namespace corvane::vector {
namespace {

constexpr std::size_t cells_per_word = 64;
/// In pixels, beyond the rounding of a curve's points past the box of its handles.
constexpr double piece_margin = 1;

std::uint8_t coverage_of(float winding, FillRule rule) {
    const float share = rule == FillRule::NonZero ? std::min(1.0f, std::abs(winding))
                                                  : std::abs(1 - std::fmod(std::abs(winding), 2.0f));
    return static_cast<std::uint8_t>(share * 255 + 0.5f);
}

} // namespace

void Coverage::start(const PixelRect& area) {
    area_ = area;
    bounds_ = area.to_rect();
    subpath_start_ = current_ = {};
    // An edge in the last pixel also changes the cell after it.
    stride_ = (static_cast<std::size_t>(area.width()) / cells_per_word + 1) * cells_per_word;
    const std::size_t count = stride_ * static_cast<std::size_t>(area.height());
    if (cells_.size() < count) {
        cells_.resize(count);
        touched_.resize(count / cells_per_word);
    }
}

void Coverage::move_to(Point point) {
    line_to(subpath_start_);
    subpath_start_ = current_ = point;
}

void Coverage::line_to(Point point) {
    const Point from = std::exchange(current_, point);
    const bool descends = from.y < point.y;
    const Point upper = descends ? from : point;
    const Point lower = descends ? point : from;
    double y = std::max(upper.y, bounds_.y0) - bounds_.y0;
    const double bottom = std::min(lower.y, bounds_.y1) - bounds_.y0;
    if (!(y < bottom)) return;

    const double slope = (lower.x - upper.x) / (lower.y - upper.y);
    const Point anchor = upper - bounds_.origin();
    double x = anchor.x + (y - anchor.y) * slope;
    if (!std::isfinite(x)) return;
    for (auto row = static_cast<std::int64_t>(y); y < bottom; ++row) {
        const double next_y = std::min(static_cast<double>(row + 1), bottom);
        const double next_x = anchor.x + (next_y - anchor.y) * slope;
        add_row_crossing(static_cast<std::size_t>(row), std::min(x, next_x), std::max(x, next_x),
                         descends ? next_y - y : y - next_y);
        x = next_x;
        y = next_y;
    }
}

void Coverage::add_shape(const Shape& shape, const Affine& transform) {
    for (const ShapePiece& piece : shape.pieces()) {
        // Closed subpaths wholly above, below or to the right of the area change no cell. Those to its left are kept:
        // what they add to the first column cancels only as the sums fall, and leaving them out would round a pixel
        // otherwise than a band that keeps them.
        const Rect box = transform.map_bounds(piece.bounds);
        if (box.y1 < bounds_.y0 - piece_margin || box.y0 > bounds_.y1 + piece_margin ||
            box.x0 > bounds_.x1 + piece_margin)
            continue;
        add_subpaths(piece.elements, transform);
    }
}

void Coverage::add_subpaths(std::span<const PathElement> subpaths, const Affine& transform) {
    Flattening flattening{transform, bounds_};
    flattening.joins_hidden = true;
    for (const Contour& contour : flatten(subpaths, flattening)) {
        move_to(transform * contour.vertices.front().point);
        for (const Vertex& vertex : contour.vertices) line_to(transform * vertex.point);
    }
}

/// A straight piece of an edge that runs from `left` to `right` within one row, over a signed `height`.
inline void Coverage::add_row_crossing(std::size_t row, double left, double right, double height) {
    const double width = bounds_.width();
    if (left >= width) return;
    if (right <= 0) return add_to_cell(row, 0, height, 0);

    auto column = static_cast<std::int64_t>(std::max(left, 0.0));
    auto column_x = static_cast<double>(column);
    if (left >= 0 && right <= column_x + 1) {
        return add_to_cell(row, static_cast<std::size_t>(column), height, (left + right) / 2 - column_x);
    }
    const double height_per_x = height / (right - left);
    if (left < 0) add_to_cell(row, 0, -std::exchange(left, 0) * height_per_x, 0);
    for (right = std::min(right, width); left < right; ++column, ++column_x) {
        const double end = std::min(column_x + 1, right);
        add_to_cell(row, static_cast<std::size_t>(column), (end - left) * height_per_x, (left + end) / 2 - column_x);
        left = end;
    }
}

/// The pixel gains the area to the right of the piece; every later pixel of the row gains its whole height.
inline void Coverage::add_to_cell(std::size_t row, std::size_t column, double height, double mean_x) {
    const std::size_t cell = row * stride_ + column;
    cells_[cell] += static_cast<float>(height * (1 - mean_x));
    cells_[cell + 1] += static_cast<float>(height * mean_x);
    for (const std::size_t changed : {cell, cell + 1}) {
        touched_[changed / cells_per_word] |= std::uint64_t{1} << changed % cells_per_word;
    }
}

std::span<const Span> Coverage::sweep(FillRule rule) {
    line_to(subpath_start_);
    spans_.clear();
    const auto width = static_cast<std::int32_t>(area_.width());
    for (std::int32_t row = 0; row < area_.height(); ++row) {
        float winding = 0;
        std::int32_t start = 0;
        const auto end_span_at = [&](std::int32_t end) {
            const std::uint8_t coverage = coverage_of(winding, rule);
            if (coverage > 0 && end > start) spans_.push_back({row, start, end - start, coverage});
            start = end;
        };
        const std::size_t first_cell = static_cast<std::size_t>(row) * stride_;
        for (std::size_t offset = 0; offset < stride_; offset += cells_per_word) {
            std::uint64_t bits = std::exchange(touched_[(first_cell + offset) / cells_per_word], 0);
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t column = offset + static_cast<std::size_t>(std::countr_zero(bits));
                end_span_at(static_cast<std::int32_t>(column));
                winding += std::exchange(cells_[first_cell + column], 0);
            }
        }
        end_span_at(width);
    }
    return spans_;
}

} // namespace corvane::vector
