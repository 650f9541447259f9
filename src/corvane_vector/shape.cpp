#include "corvane_vector/shape.hpp"

namespace corvane::vector {

Shape::Shape(BezierPath path)
    : path_(std::make_shared<const BezierPath>(path.is_finite() ? std::move(path) : BezierPath())),
      bounds_(path_->control_bounds().value_or(Rect{})) {}

Shape::Shape(const Rect& rect) : Shape(BezierPath::rectangle(rect)) { is_rectangle_ = true; }

} // namespace corvane::vector
