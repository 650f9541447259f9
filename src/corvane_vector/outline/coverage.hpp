#pragma once

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_vector/pixmap.hpp"
#include "corvane_vector/shape.hpp"

namespace corvane::vector {

enum class FillRule : std::uint8_t { NonZero, OutsideEvenOdd };

/// A run of pixels in one row that an outline covers equally, by `coverage` of 255.
struct Span {
    std::int32_t row;
    std::int32_t column;
    std::int32_t length;
    std::uint8_t coverage;
};

/// Finds the exact share of each pixel that lies inside an outline, by accumulating the signed areas under its edges.
/// A pixel's share does not depend on the area asked for, which is what lets bands and tiles meet without a seam.
class Coverage {
public:
    /// Begins an outline. The one before must have been swept.
    void start(const PixelRect& area);
    const PixelRect& area() const { return area_; }

    /// Every subpath is closed by a straight line. Points may lie anywhere.
    void move_to(Point point);
    void line_to(Point point);
    /// Passes over the pieces of the shape that would change no pixel of the area.
    void add_shape(const Shape& shape, const Affine& transform);

    /// The covered runs, relative to the area's corner; valid until the next sweep.
    std::span<const Span> sweep(FillRule rule = FillRule::NonZero);

private:
    void add_subpaths(std::span<const PathElement> subpaths, const Affine& transform);
    void add_row_crossing(std::size_t row, double left, double right, double height);
    void add_to_cell(std::size_t row, std::size_t column, double height, double mean_x);

    PixelRect area_;
    Rect bounds_;
    Point subpath_start_;
    Point current_;
    /// A multiple of 64 cells.
    std::size_t stride_ = 0;
    /// How much the winding number changes at each pixel, and one bit a cell for "has been changed". Zero between uses.
    std::vector<float> cells_;
    std::vector<std::uint64_t> touched_;
    std::vector<Span> spans_;
};

} // namespace corvane::vector
