#include "corvane_document/evaluation/motion_path.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_document/evaluation/easing.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

constexpr int pieces_per_curve = 32;
constexpr double tangent_probe = 0.001;

/// A chord of a segment, by which distances along the path are measured.
struct Piece {
    Cubic segment;
    double from, to;
    double length_before, length;
};

const PathSubpath* only_travelled_subpath(const PathGeometry& path) {
    if (!is_finite(path) || std::ranges::count_if(path.subpaths, &PathSubpath::has_segments) != 1) return nullptr;
    return &*std::ranges::find_if(path.subpaths, &PathSubpath::has_segments);
}

std::vector<Piece> measure(const PathSubpath& subpath) {
    std::vector<Piece> pieces;
    double travelled = 0;
    for (std::size_t index = 0; index < segment_count(subpath); ++index) {
        const auto [segment, straight] = path_segment(subpath, index);
        const double count = straight ? 1 : pieces_per_curve;
        for (int piece = 0; piece < count; ++piece) {
            const double from = piece / count, to = (piece + 1) / count;
            const double length = distance(segment.at(from), segment.at(to));
            if (length <= f32_epsilon) continue;
            pieces.push_back({segment, from, to, travelled, length});
            travelled += length;
        }
    }
    return pieces;
}

/// Where a handle lies on its node the derivative vanishes, and neighbouring points tell the direction.
double heading(const Cubic& segment, double t) {
    Vec2 tangent = segment.derivative(t);
    if (tangent.length() <= f32_epsilon)
        tangent = segment.at(std::min(t + tangent_probe, 1.0)) - segment.at(std::max(t - tangent_probe, 0.0));
    return tangent.length() <= f32_epsilon ? 0 : tangent.angle();
}

} // namespace

void apply_motion_path(Transform& transform, const MotionPath& path, float progress) {
    const PathSubpath* subpath = only_travelled_subpath(path.geometry);
    if (!subpath) return;
    const std::vector<Piece> pieces = measure(*subpath);
    if (pieces.empty()) return;

    const auto length_through = [](const Piece& piece) { return piece.length_before + piece.length; };
    const double travelled = length_through(pieces.back()) * clamp_progress(ease_progress(path.easing, progress));
    const Piece& piece = *std::ranges::lower_bound(pieces.begin(), pieces.end() - 1, travelled, {}, length_through);
    const double t = mix(piece.from, piece.to, std::clamp((travelled - piece.length_before) / piece.length, 0.0, 1.0));

    Point point = piece.segment.at(t);
    if (path.positioning == MotionPathPositioning::Relative)
        point += to_point(transform.position) - to_point(subpath->nodes.front().position);
    if (is_finite(to_position(point))) transform.position = to_position(point);

    if (const auto* follow = std::get_if<FollowOrientation>(&path.orientation)) {
        const float rotation =
            transform.rotation + follow->offset_radians + static_cast<float>(heading(piece.segment, t));
        if (std::isfinite(rotation)) transform.rotation = rotation;
    }
}

} // namespace corvane::document
