#include "corvane_vector/outline/contour.hpp"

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
                continue;
            }
            const Point from = vertices().back().point;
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
};

} // namespace

std::vector<Contour> flatten(const BezierPath& path, const Flattening& flattening) {
    return Flattener(flattening).flatten(path.elements());
}

std::vector<Contour> flatten(std::span<const PathElement> subpaths, const Flattening& flattening) {
    return Flattener(flattening).flatten(subpaths);
}

} // namespace corvane::vector
