#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_vector/paint.hpp"

#include <cairo.h>

namespace corvane::vector {

/// A stroke style under a transform, tamed so that Cairo draws it in bounded time.
class Pen {
public:
    /// `style` must outlive the pen.
    Pen(const StrokeStyle& style, const Affine& transform);

    /// How many pixels from its path the stroke can reach.
    double reach() const;
    bool is_dashed() const { return dash_period_ > 0; }
    /// Dashes too fine to see become a solid line that is this much as opaque.
    float ink_share() const { return ink_share_; }

    /// Strokes the context's path, which begins `start_length` into the dash pattern. Changes the context's matrix.
    void stroke(cairo_t* cairo, double start_length) const;

private:
    const StrokeStyle& style_;
    Affine transform_;
    double width_;
    double dash_period_ = 0;
    float ink_share_ = 1;
};

} // namespace corvane::vector
