#pragma once

#include "corvane_ui/layout/ui_layout.hpp"

// The steps of `layout_tree`, in order.

namespace corvane::ui {

/// Validates the tree and copies it into an arena that has identities and links, but no geometry yet.
Result<UiLayout, UiLayoutError> flatten_tree(const ViewNode& root);

/// Fills in `LayoutNode::measured`.
void measure_nodes(UiLayout& layout, const TextMeasurer& measurer);

/// Fills in rectangles, clips and scroll data.
void place_nodes(UiLayout& layout, UiRect viewport, const ScrollOffsetSource& scroll_offset);

/// Gives each child of a row or column its `rect` within `content`.
void place_flex_children(UiLayout& layout, const LayoutNode& container, Axis axis, UiRect content);

/// How far from the start `align` puts something that leaves `spare` room.
inline float aligned_offset(Align align, float spare) {
    if (align == Align::Center) return spare / 2;
    return align == Align::End ? spare : 0;
}

} // namespace corvane::ui
