#include "corvane_ui/paint/draw_list.hpp"

#include <iterator>

namespace corvane::ui {
namespace {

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

} // namespace corvane::ui
