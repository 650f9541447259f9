#include "corvane_editor_canvas/snapping/snap_candidate.hpp"

#include <array>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

struct Span {
    float low = 0, high = 0;
    float centre() const { return (low + high) / 2; }
};

Span span_of(const LocalBox& box, SnapAxis axis) {
    return axis == SnapAxis::X ? Span{box.min.x, box.max.x} : Span{box.min.y, box.max.y};
}

} // namespace

SnapCandidate find_snap_candidate(SnapAxis axis, const LocalBox& moving, std::span<const LocalBox> targets,
                                  float threshold) {
    const Span m = span_of(moving, axis);
    SnapCandidate best;
    const auto offer = [&](SnapKind kind, float offset, float coordinate, const LocalBox& target) {
        if (std::abs(offset) > threshold) return;
        if (best.kind != SnapKind::None && std::abs(offset) >= std::abs(best.offset)) return;
        best = {kind, coordinate, offset, target};
    };
    for (const LocalBox& target : targets) {
        const Span t = span_of(target, axis);
        const std::array edges{t.low, t.centre(), t.high};
        for (const float own : {m.low, m.centre(), m.high})
            for (const float edge : edges) offer(SnapKind::Align, edge - own, edge, target);
        offer(SnapKind::GapBefore, (t.low - snap_gap) - m.high, 0, target);
        offer(SnapKind::GapAfter, (t.high + snap_gap) - m.low, 0, target);
    }
    return best;
}

} // namespace corvane::editor_canvas
