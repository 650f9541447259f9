#pragma once

#include "corvane_vector/outline/contour.hpp"
#include "corvane_vector/paint.hpp"

namespace corvane::vector {

/// The dash pattern of a stroke style, as it can be drawn under one transform.
class DashPattern {
public:
    DashPattern(const StrokeStyle& style, const Affine& transform);

    bool is_solid() const { return dashes_.empty(); }
    /// Dashes too fine to see become a solid line that is this much as opaque.
    float ink_share() const { return ink_share_; }

    /// The dashes along a measured contour, leaving out those that lie outside `window` (in pixels).
    std::vector<Contour> cut(const Contour& contour, const Rect& window) const;

private:
    struct Dash {
        double start;
        double end;
    };

    void cut_segment(const Vertex& from, const Vertex& to, std::vector<Contour>& pieces) const;

    Affine transform_;
    /// Within one period.
    std::vector<Dash> dashes_;
    double period_ = 0;
    double offset_ = 0;
    float ink_share_ = 1;
};

} // namespace corvane::vector
