#include "corvane_import_svg/even_odd_outline.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

// The segments of the flattened outline are cut where they cross or touch, so that no two pieces cross. Each piece
// lies between two areas whose crossing counts differ by one, or not at all where pieces lie on each other; those
// that part an odd area from an even one are its boundary, turned so that the odd area lies on their left. Joined
// into loops, they wind once around every odd area and not at all elsewhere.
namespace corvane::import_svg {
namespace {

constexpr double relative_tolerance = 1e-4;
/// Pairs of segments compared for crossings, at most.
constexpr std::size_t most_compared_pairs = 4'000'000;
/// Of a segment's length, what counts as its end when another segment meets it there.
constexpr double end_share = 1e-9;

struct Edge {
    std::size_t from, to;
};

struct Cut {
    double at; ///< Along the edge, from 0 to 1.
    std::size_t vertex;
};

class Arrangement {
public:
    explicit Arrangement(const std::vector<Polyline>& outlines) {
        for (const Polyline& outline : outlines) {
            const std::size_t count = outline.points.size();
            if (count < 2) continue;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t from = vertex_at(outline.points[i]);
                const std::size_t to = vertex_at(outline.points[(i + 1) % count]);
                if (from != to) edges_.push_back({from, to});
            }
        }
    }

    std::size_t size() const { return edges_.size(); }

    /// The boundary of the odd areas as closed polygons.
    BezierPath boundary() {
        std::vector<Edge> pieces = cut_pieces();
        // Ends that rounding left apart by next to nothing are one.
        std::vector<std::size_t> same(points_.size());
        for (std::size_t i = 0; i < same.size(); ++i) same[i] = i;
        const auto root = [&](std::size_t at) {
            while (same[at] != at) at = same[at] = same[same[at]];
            return at;
        };
        for (const Edge& piece : pieces)
            if (!((points_[piece.to] - points_[piece.from]).length() > scale_ * 1e-12))
                same[root(piece.from)] = root(piece.to);
        for (Edge& piece : pieces) piece = {root(piece.from), root(piece.to)};
        std::erase_if(pieces, [](const Edge& piece) { return piece.from == piece.to; });
        // Pieces that lie on each other see the same areas on their sides: one of them is enough.
        std::set<std::pair<std::size_t, std::size_t>> seen;
        std::vector<Edge> kept;
        for (const Edge& piece : pieces) {
            const Point a = points_[piece.from], b = points_[piece.to];
            const Vec2 along = b - a;
            const double length = along.length();
            if (!(length > 0)) continue;
            if (!seen.insert(std::minmax(piece.from, piece.to)).second) continue;
            const Vec2 left{-along.y / length, along.x / length};
            const double offset = std::min(scale_ * 1e-7, length * 1e-3);
            const Point middle = a + along * 0.5;
            const bool odd_left = odd_at(middle + left * offset), odd_right = odd_at(middle - left * offset);
            if (odd_left == odd_right) continue;
            kept.push_back(odd_left ? piece : Edge{piece.to, piece.from});
        }
        return joined(kept);
    }

private:
    std::vector<Point> points_;
    std::map<std::pair<double, double>, std::size_t> known_;
    std::vector<Edge> edges_;
    double scale_ = 1;

    std::size_t vertex_at(Point p) {
        const auto [found, added] = known_.try_emplace({p.x, p.y}, points_.size());
        if (added) points_.push_back(p);
        return found->second;
    }

    bool odd_at(Point p) const {
        bool odd = false;
        for (const Edge& edge : edges_) {
            const Point a = points_[edge.from], b = points_[edge.to];
            if ((a.y > p.y) == (b.y > p.y)) continue;
            if (p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) odd = !odd;
        }
        return odd;
    }

    std::vector<Edge> cut_pieces() {
        std::vector<Rect> boxes;
        Rect all{points_.front().x, points_.front().y, points_.front().x, points_.front().y};
        for (const Point p : points_) all = all.including(p);
        scale_ = std::max({all.width(), all.height(), 1e-300});
        for (const Edge& edge : edges_)
            boxes.push_back(
                Rect{points_[edge.from].x, points_[edge.from].y, points_[edge.from].x, points_[edge.from].y}.including(
                    points_[edge.to]));
        std::vector<std::vector<Cut>> cuts(edges_.size());
        // Another segment's end on this one's inside, or on its line where the two lie on each other.
        const auto cut_at_end = [&](std::size_t edge, std::size_t end) {
            const Point a = points_[edges_[edge].from], b = points_[edges_[edge].to];
            const Vec2 along = b - a;
            const double at = (points_[end] - a).dot(along) / along.length_squared();
            if (at > end_share && at < 1 - end_share) cuts[edge].push_back({at, end});
        };
        for (std::size_t i = 0; i < edges_.size(); ++i)
            for (std::size_t j = i + 1; j < edges_.size(); ++j) {
                if (!boxes[i].overlaps(boxes[j])) continue;
                const Edge first = edges_[i], second = edges_[j];
                const Point a = points_[first.from], b = points_[first.to];
                const Point c = points_[second.from], d = points_[second.to];
                const Vec2 r = b - a, s = d - c;
                const double denominator = r.cross(s);
                const double tiny = 1e-12 * r.length() * s.length();
                if (std::abs(denominator) <= tiny) {
                    // Parallel: pieces that lie on one line are cut at each other's ends.
                    if (std::abs((c - a).cross(r)) > 1e-9 * scale_ * r.length()) continue;
                    for (const std::size_t end : {second.from, second.to})
                        if (end != first.from && end != first.to) cut_at_end(i, end);
                    for (const std::size_t end : {first.from, first.to})
                        if (end != second.from && end != second.to) cut_at_end(j, end);
                    continue;
                }
                const double t = (c - a).cross(s) / denominator, u = (c - a).cross(r) / denominator;
                if (t < -end_share || t > 1 + end_share || u < -end_share || u > 1 + end_share) continue;
                const bool t_inside = t > end_share && t < 1 - end_share;
                const bool u_inside = u > end_share && u < 1 - end_share;
                if (t_inside && u_inside) {
                    // Outlines that lie on each other are crossed at one point.
                    const std::size_t crossing = vertex_at(a + r * t);
                    cuts[i].push_back({t, crossing});
                    cuts[j].push_back({u, crossing});
                } else if (t_inside) {
                    cuts[i].push_back({t, u < 0.5 ? second.from : second.to});
                } else if (u_inside) {
                    cuts[j].push_back({u, t < 0.5 ? first.from : first.to});
                }
            }
        std::vector<Edge> pieces;
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            std::ranges::sort(cuts[i], {}, &Cut::at);
            std::size_t from = edges_[i].from;
            for (const Cut& cut : cuts[i]) {
                if (cut.vertex != from) pieces.push_back({from, cut.vertex});
                from = cut.vertex;
            }
            if (from != edges_[i].to) pieces.push_back({from, edges_[i].to});
        }
        return pieces;
    }

    BezierPath joined(const std::vector<Edge>& kept) const {
        std::vector<std::vector<std::size_t>> leaving(points_.size());
        for (std::size_t i = 0; i < kept.size(); ++i) leaving[kept[i].from].push_back(i);
        std::vector<bool> used(kept.size(), false);
        BezierPath path;
        for (std::size_t start = 0; start < kept.size(); ++start) {
            if (used[start]) continue;
            used[start] = true;
            path.move_to(points_[kept[start].from]);
            std::size_t at = kept[start].to;
            while (at != kept[start].from) {
                path.line_to(points_[at]);
                const auto next = std::ranges::find_if(leaving[at], [&](std::size_t edge) { return !used[edge]; });
                // Rounding may leave a loop open; it closes where it stands.
                if (next == leaving[at].end()) break;
                used[*next] = true;
                at = kept[*next].to;
            }
            path.close();
        }
        return path;
    }
};

} // namespace

std::optional<BezierPath> even_odd_as_nonzero(const BezierPath& path) {
    const auto bounds = path.bounds();
    if (!bounds) return BezierPath{};
    const double size = std::max(bounds->width(), bounds->height());
    if (!(size > 0)) return BezierPath{};
    Arrangement arrangement(path.flattened(size * relative_tolerance));
    if (arrangement.size() * arrangement.size() > 2 * most_compared_pairs) return std::nullopt;
    return arrangement.boundary();
}

} // namespace corvane::import_svg
