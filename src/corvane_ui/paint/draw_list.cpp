#include "corvane_ui/paint/draw_list.hpp"

#include <cmath>
#include <iterator>

namespace corvane::ui {
namespace {

/// Pieces shorter than this are left out of a polyline.
constexpr float min_piece = 1e-3f;

UiVec2 unit(UiVec2 v) { return v * (1 / std::sqrt(v.length_squared())); }

/// The normal of the bisector where the pieces a to b and b to c meet, or none when they bend by more than a right
/// angle: the square ends would then reach past the rectangles the pieces are drawn in.
UiVec2 joint_cut(UiVec2 a, UiVec2 b, UiVec2 c) {
    const UiVec2 in = unit(b - a);
    const UiVec2 out = unit(c - b);
    const UiVec2 sum = in + out;
    if (in.x * out.x + in.y * out.y < 0 || sum.length_squared() <= 0) return {};
    return unit(sum);
}

void record_break(DrawList& list, std::size_t index) {
    const std::size_t last = list.layer_breaks.empty() ? 0 : list.layer_breaks.back();
    if (index != last) list.layer_breaks.push_back(index);
}

} // namespace

void push_layer_break(DrawList& list) { record_break(list, list.primitives.size()); }

void append_draw_list(DrawList& parent, DrawList child) {
    for (const std::size_t index : child.layer_breaks) record_break(parent, parent.primitives.size() + index);
    parent.primitives.insert(parent.primitives.end(), std::make_move_iterator(child.primitives.begin()),
                             std::make_move_iterator(child.primitives.end()));
}

ShapePrimitive line_segment(UiRect clip, Rgba color, UiVec2 from, UiVec2 to, float width, float opacity) {
    const UiRect ends{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    return {.shape = shape::LineSegment{from, to, width},
            .rect = ends.inflated(width / 2),
            .clip = clip,
            .fill = color,
            .opacity = opacity};
}

void push_line_segment(DrawList& list, UiRect clip, Rgba color, UiVec2 from, UiVec2 to, float width, float opacity) {
    list.push(line_segment(clip, color, from, to, width, opacity));
}

void push_polyline(DrawList& list, UiRect clip, Rgba color, std::span<const UiVec2> points, float width,
                   float opacity) {
    std::vector<UiVec2> kept;
    for (const UiVec2 point : points)
        if (kept.empty() || (point - kept.back()).length_squared() > min_piece * min_piece) kept.push_back(point);
    if (kept.size() == 1) push_line_segment(list, clip, color, kept[0], kept[0], width, opacity);
    UiVec2 cut;
    for (std::size_t end = 1; end < kept.size(); ++end) {
        ShapePrimitive piece = line_segment(clip, color, kept[end - 1], kept[end], width, opacity);
        auto& segment = std::get<shape::LineSegment>(piece.shape);
        segment.from_cut = cut;
        cut = end + 1 < kept.size() ? joint_cut(kept[end - 1], kept[end], kept[end + 1]) : UiVec2{};
        segment.to_cut = cut;
        list.push(std::move(piece));
    }
}

} // namespace corvane::ui
