#include "corvane_vector/outline/stroker.hpp"

#include <numbers>

namespace corvane::vector {
namespace {

/// In half widths: how far from a corner the two inner edges may be extended to meet.
constexpr double max_inner_miter = 4;
/// In radians.
constexpr double min_arc_step = 0.005;
/// In pixels. Skipping a hidden curve shifts the dashes after it by a hair, so only very distant ones are skipped.
constexpr double dash_window_margin = 8192;

struct Segment {
    Point from;
    Point to;
    Vec2 direction;
    double length;
    bool starts_at_corner;
    bool ends_at_corner;

    Segment reversed() const { return {to, from, -direction, length, ends_at_corner, starts_at_corner}; }
};

/// Walks along the left side of a contour and back along its right, in the path's own coordinates, handing the
/// outline to a sink with `move_to` and `line_to`.
template <class Sink>
class Stroker {
public:
    Stroker(Sink& coverage, const Affine& transform, const StrokeStyle& style)
        : coverage_(coverage), transform_(transform), style_(style), radius_(style.width / 2),
          arc_step_(std::max(
              min_arc_step,
              2 * std::acos(1 - std::min(0.25, flattening_tolerance / (radius_ * transform.largest_scale()))))),
          min_cosine_of_slight_turn_(std::cos(arc_step_)) {}

    void stroke(const Contour& contour) {
        if (contour.vertices.size() < 2) return;
        collect_segments(contour);
        const bool closed = contour.closed && segments_.size() > 1;
        if (closed) {
            add_closed_side();
            reverse_segments();
            add_closed_side();
        } else {
            coverage_.move_to(transform_ * (segments_.front().from + left_of(segments_.front())));
            add_side_and_cap();
            reverse_segments();
            add_side_and_cap();
        }
    }

private:
    void collect_segments(const Contour& contour) {
        segments_.clear();
        for (std::size_t index = 1; index < contour.vertices.size(); ++index) {
            const Vertex& from = contour.vertices[index - 1];
            const Vertex& to = contour.vertices[index];
            const double length = distance(from.point, to.point);
            // The direction of a mere rounding error would make a stray join.
            if (length <= radius_ * 1e-9) continue;
            segments_.push_back(
                {from.point, to.point, (to.point - from.point) / length, length, from.is_corner, to.is_corner});
        }
        const Point dot = contour.vertices.front().point;
        if (segments_.empty()) segments_.push_back({dot, dot, contour.direction, 0, true, true});
    }

    void reverse_segments() {
        std::ranges::reverse(segments_);
        for (Segment& segment : segments_) segment = segment.reversed();
    }

    Vec2 left_of(const Segment& segment) const { return Vec2{segment.direction.y, -segment.direction.x} * radius_; }
    void line_to(Point point) { coverage_.line_to(transform_ * point); }

    void add_joins() {
        for (std::size_t index = 1; index < segments_.size(); ++index) add_join(segments_[index - 1], segments_[index]);
    }

    void add_closed_side() {
        const Segment& first = segments_.front();
        coverage_.move_to(transform_ * (mix(first.from, first.to, 0.5) + left_of(first)));
        add_joins();
        add_join(segments_.back(), first);
    }

    void add_side_and_cap() {
        add_joins();
        const Segment& last = segments_.back();
        const Vec2 left = left_of(last);
        line_to(last.to + left);
        if (style_.cap == LineCap::Round) add_arc(last.to, left, std::numbers::pi);
        if (style_.cap == LineCap::Square) {
            line_to(last.to + left + last.direction * radius_);
            line_to(last.to - left + last.direction * radius_);
        }
        line_to(last.to - left);
    }

    void add_join(const Segment& before, const Segment& after) {
        const Point pivot = after.from;
        const double cosine = before.direction.dot(after.direction);
        const double sine = before.direction.cross(after.direction);
        const bool is_outer = sine >= 0;
        const LineJoin join = before.ends_at_corner || after.starts_at_corner ? style_.join : LineJoin::Round;
        const auto miter_is_within = [&](double limit) { return (1 + cosine) * limit * limit >= 2; };

        // Inner edges that cross would count the pixels around the crossing twice, so they meet wherever they can.
        const bool meets = is_outer ? cosine >= min_cosine_of_slight_turn_ ||
                                          (join == LineJoin::Miter && miter_is_within(style_.miter_limit))
                                    : miter_is_within(max_inner_miter) &&
                                          -sine * radius_ <= (1 + cosine) * std::min(before.length, after.length) / 2;
        if (meets) return line_to(pivot + (left_of(before) + left_of(after)) / (1 + cosine));

        line_to(pivot + left_of(before));
        if (!is_outer) line_to(pivot);
        if (is_outer && join == LineJoin::Round) add_arc(pivot, left_of(before), std::atan2(std::abs(sine), cosine));
        line_to(pivot + left_of(after));
    }

    /// The points strictly between the two ends of a clockwise arc.
    void add_arc(Point center, Vec2 spoke, double sweep) {
        const int steps = static_cast<int>(std::ceil(sweep / arc_step_));
        const Affine turn = Affine::rotate(sweep / steps);
        for (int step = 1; step < steps; ++step) {
            spoke = turn.map_vector(spoke);
            line_to(center + spoke);
        }
    }

    Sink& coverage_;
    const Affine& transform_;
    const StrokeStyle& style_;
    double radius_;
    double arc_step_;
    double min_cosine_of_slight_turn_;
    std::vector<Segment> segments_;
};

template <class Sink>
void stroke_into(Sink& sink, const BezierPath& path, const Affine& transform, const StrokeStyle& style,
                 const DashPattern& dashes, const Rect& window) {
    const double radius = style.width / 2 * transform.largest_scale();
    const double margin = std::max(style.reach() * transform.largest_scale(), radius * max_inner_miter) + 1;
    const Rect reach = window.inflated(margin);

    Flattening flattening{transform, dashes.is_solid() ? reach : reach.inflated(dash_window_margin)};
    flattening.max_piece_size = std::max(flattening.max_piece_size, margin);
    // A wide stroke magnifies the angle between a curve's end and its last line.
    flattening.tolerance /= std::clamp(radius / 2, 1.0, 64.0);
    flattening.measures_distance = !dashes.is_solid();
    // A dash's place depends on all the path before it.
    flattening.cuts_hidden = dashes.is_solid();

    Stroker<Sink> stroker(sink, transform, style);
    for (const Contour& contour : flatten(path, flattening)) {
        if (dashes.is_solid()) {
            stroker.stroke(contour);
        } else {
            for (const Contour& dash : dashes.cut(contour, reach)) stroker.stroke(dash);
        }
    }
}

/// Collects the outline as closed subpaths of lines.
struct OutlineSink {
    BezierPath path;
    Affine back;
    void move_to(Point point) {
        if (!path.empty()) path.close();
        path.move_to(back * point);
    }
    void line_to(Point point) { path.line_to(back * point); }
};

} // namespace

void add_stroke(Coverage& coverage, const BezierPath& path, const Affine& transform, const StrokeStyle& style,
                const DashPattern& dashes) {
    stroke_into(coverage, path, transform, style, dashes, coverage.area().to_rect());
}

BezierPath stroke_outline(const BezierPath& path, const StrokeStyle& style, double pixels_per_unit) {
    const Affine to_pixels = Affine::scale(pixels_per_unit, pixels_per_unit);
    OutlineSink sink{.path = {}, .back = Affine::scale(1 / pixels_per_unit, 1 / pixels_per_unit)};
    const auto bounds = path.control_bounds();
    if (!bounds || !(pixels_per_unit > 0)) return {};
    stroke_into(sink, path, to_pixels, style, DashPattern(style, to_pixels), to_pixels.map_bounds(*bounds));
    if (!sink.path.empty()) sink.path.close();
    return std::move(sink.path);
}

} // namespace corvane::vector
