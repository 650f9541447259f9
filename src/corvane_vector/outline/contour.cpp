#include "corvane_vector/outline/contour.hpp"

#include <optional>

namespace corvane::vector {
namespace {

/// Enough halvings to bring the largest drawable curve down to one piece.
constexpr int max_split_depth = 340;

class Flattener {
public:
    explicit Flattener(const Flattening& flattening)
        : flattening_(flattening), tolerance_(flattening.tolerance / flattening.transform.largest_scale()) {}

    std::vector<Contour> flatten(std::span<const PathElement> elements) {
        for (const PathElement& element : elements) {
            if (element.verb == PathVerb::Move) {
                contours_.emplace_back().vertices.reserve(typical_vertex_count);
                vertices().push_back({element.to});
                subpath_ = contours_.size() - 1;
                cut_ = false;
                cut_at_.reset();
                last_side_ = Side::Near;
                continue;
            }
            const Point from = cut_at_ ? *cut_at_ : vertices().back().point;
            const Side side = flattening_.cuts_hidden || flattening_.joins_hidden ? side_of(element, from) : Side::Near;
            if (flattening_.cuts_hidden && side != Side::Near) {
                cut_at_ = element.to;
                continue;
            }
            if (flattening_.joins_hidden) {
                // The line from where the run on this side began stays on this side.
                if (side != Side::Near && side == last_side_) {
                    vertices().back().point = element.to;
                    contours_.back().closed = element.verb == PathVerb::Close;
                    continue;
                }
                last_side_ = side;
            }
            if (cut_at_) {
                contours_.emplace_back().vertices.push_back({from});
                cut_at_.reset();
                cut_ = true;
            }
            if (element.verb == PathVerb::Close && cut_) {
                add_point(element.to, 0);
                vertices().back().is_corner = true;
                rejoin_at_start();
                continue;
            }
            if (element.verb == PathVerb::Curve) {
                add_curve({from, element.control1, element.control2, element.to}, 0);
            } else if (flattening_.measures_distance) {
                add_line(from, element.to, 0);
            } else {
                add_point(element.to, 0);
            }
            vertices().back().is_corner = true;
            contours_.back().closed = element.verb == PathVerb::Close;
        }
        return std::move(contours_);
    }

private:
    static constexpr std::size_t typical_vertex_count = 32;
    enum class Piece { Hidden, Large, Small };

    std::vector<Vertex>& vertices() { return contours_.back().vertices; }

    /// The sides of the window where nothing changes a pixel, and near it.
    enum class Side { Near, Above, Below, Right };

    Side side_of(const PathElement& element, Point from) const {
        Rect hull = Rect::from_points(from, element.to);
        if (element.verb == PathVerb::Curve) hull = hull.including(element.control1).including(element.control2);
        const Rect box = flattening_.transform.map_bounds(hull);
        const Rect& window = flattening_.window;
        if (box.y1 < window.y0) return Side::Above;
        if (box.y0 > window.y1) return Side::Below;
        if (box.x0 > window.x1) return Side::Right;
        return Side::Near;
    }

    /// A closed subpath that was cut and closes within the window goes on through its start, as it would uncut: its
    /// last piece takes in its first, so that a join stands there and not two caps.
    void rejoin_at_start() {
        Contour& first = contours_[subpath_];
        if (&first == &contours_.back()) return;
        if (first.vertices.size() >= 2) {
            std::vector<Vertex>& last = vertices();
            last.insert(last.end(), first.vertices.begin() + 1, first.vertices.end());
        }
        contours_.erase(contours_.begin() + static_cast<std::ptrdiff_t>(subpath_));
        subpath_ = contours_.size() - 1;
    }

    Piece classify(const Rect& hull, int depth) const {
        const Rect bounds = flattening_.transform.map_bounds(hull);
        if (!flattening_.window.overlaps(bounds) || depth == max_split_depth) return Piece::Hidden;
        return std::max(bounds.width(), bounds.height()) > flattening_.max_piece_size ? Piece::Large : Piece::Small;
    }

    void add_point(Point point, double length) {
        vertices().push_back({point, false, vertices().back().distance + length});
    }

    void add_line(Point from, Point to, int depth) {
        if (classify(Rect::from_points(from, to), depth) != Piece::Large) return add_point(to, distance(from, to));
        const Point middle = mix(from, to, 0.5);
        add_line(from, middle, depth + 1);
        add_line(middle, to, depth + 1);
    }

    void add_curve(const Cubic& curve, int depth) {
        const bool measures = flattening_.measures_distance;
        switch (classify(Rect::from_points(curve.p0, curve.p1).including(curve.p2).including(curve.p3), depth)) {
        case Piece::Hidden: return add_point(curve.p3, measures ? curve.arc_length() : 0);
        case Piece::Large:
            add_curve(curve.subsegment(0, 0.5), depth + 1);
            return add_curve(curve.subsegment(0.5, 1), depth + 1);
        case Piece::Small:
            points_.clear();
            curve.flatten(tolerance_, points_);
            for (const Point point : points_) add_point(point, measures ? distance(vertices().back().point, point) : 0);
        }
    }

    const Flattening& flattening_;
    double tolerance_;
    std::vector<Contour> contours_;
    std::vector<Point> points_;
    /// Where the subpath being flattened begins among the contours.
    std::size_t subpath_ = 0;
    /// Where the last element left out ended, while the next is yet to start a piece there.
    std::optional<Point> cut_at_;
    /// Whether the subpath was cut.
    bool cut_ = false;
    /// The side of the window where the last element lay.
    Side last_side_ = Side::Near;
};

} // namespace

std::vector<Contour> flatten(const BezierPath& path, const Flattening& flattening) {
    return Flattener(flattening).flatten(path.elements());
}

std::vector<Contour> flatten(std::span<const PathElement> subpaths, const Flattening& flattening) {
    return Flattener(flattening).flatten(subpaths);
}

} // namespace corvane::vector
