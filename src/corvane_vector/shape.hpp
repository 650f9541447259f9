#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

#include <memory>

namespace corvane::vector {

/// An immutable outline, shared by its copies: make one for a glyph and draw it any number of times.
/// Its inside follows the non-zero rule. A path with a non-finite point makes an empty shape.
class Shape {
public:
    Shape(BezierPath path);
    /// A clip that is known to be a rectangle costs nothing while its content stays inside.
    Shape(const Rect& rect);

    const BezierPath& path() const { return *path_; }
    bool empty() const { return path_->empty(); }
    /// Around the points and handles.
    const Rect& bounds() const { return bounds_; }
    bool is_rectangle() const { return is_rectangle_; }

private:
    std::shared_ptr<const BezierPath> path_;
    Rect bounds_;
    bool is_rectangle_ = false;
};

} // namespace corvane::vector
