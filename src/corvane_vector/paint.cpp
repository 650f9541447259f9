#include "corvane_vector/paint.hpp"

#include <algorithm>
#include <numbers>

namespace corvane::vector {

double StrokeStyle::reach() const {
    const double join_factor = join == LineJoin::Miter ? miter_limit : 1.0;
    const double cap_factor = cap == LineCap::Square ? std::numbers::sqrt2 : 1.0;
    return width / 2 * std::max(cap_factor, join_factor);
}

} // namespace corvane::vector
