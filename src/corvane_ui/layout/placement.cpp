#include "corvane_ui/layout/layout_passes.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::ui {
namespace {

float anchored_offset(Edge edge, float spare) {
    if (edge == Edge::Center) return spare / 2;
    return edge == Edge::End ? spare : 0;
}

UiRect absolute_rect(const LayoutNode& child, const AbsolutePlacement& placement, UiRect content) {
    const UiVec2 spare = content.size() - child.measured;
    return UiRect::from_origin_size({content.x0 + anchored_offset(placement.horizontal, spare.x) + placement.offset_x,
                                     content.y0 + anchored_offset(placement.vertical, spare.y) + placement.offset_y},
                                    child.measured);
}

UiRect aligned_rect(const LayoutNode& child, Align align, UiRect content) {
    const Style& style = child.style;
    const UiVec2 available = content.size();
    UiVec2 size{std::min(child.measured.x, available.x), std::min(child.measured.y, available.y)};
    if (align == Align::Stretch && !style.width) size.x = std::clamp(available.x, style.min_width, style.max_width);
    if (align == Align::Stretch && !style.height) size.y = std::clamp(available.y, style.min_height, style.max_height);
    const UiVec2 spare = available - size;
    return UiRect::from_origin_size(
        {content.x0 + aligned_offset(align, spare.x), content.y0 + aligned_offset(align, spare.y)}, size);
}

/// Places the children of one node, which is itself in place.
struct ChildPlacer {
    UiLayout& layout;
    LayoutNode& node;
    const ScrollOffsetSource& scroll_offset;
    UiRect content = node.rect.inset(node.style.padding);

    /// Fills in the node's scroll data and returns where its content starts.
    UiVec2 scroll_content(Axis axis, float length) const {
        const float visible = along(axis, content.size());
        const float extent = std::max(length, visible);
        const float max_offset = std::max(extent - visible, 0.0f);
        const float offset = std::clamp(finite_or(scroll_offset(node.id), 0), 0.0f, max_offset);
        node.scroll = ScrollData{axis, node.clip.intersected(content), extent, offset, max_offset};
        return content.origin() - oriented(axis, offset, 0);
    }

    void operator()(const Row&) const { place_flex_children(layout, node, Axis::Horizontal, content); }
    void operator()(const Column&) const { place_flex_children(layout, node, Axis::Vertical, content); }

    void operator()(const Overlay&) const {
        for (const std::size_t index : node.children) {
            LayoutNode& child = layout.nodes[index];
            child.rect = child.style.absolute
                             ? absolute_rect(child, *child.style.absolute, content)
                             : aligned_rect(child, child.style.align_self.value_or(node.style.align), content);
        }
    }

    void operator()(const Scroll& scroll) const {
        LayoutNode& child = layout.nodes[node.children.front()];
        const UiVec2 origin = scroll_content(scroll.axis, along(scroll.axis, child.measured));
        const float breadth = std::max(across(scroll.axis, child.measured), across(scroll.axis, content.size()));
        child.rect = UiRect::from_origin_size(origin, oriented(scroll.axis, node.scroll->content_extent, breadth));
    }

    void operator()(const VirtualList& list) const {
        const UiVec2 origin = scroll_content(list.axis, list.item_extent * static_cast<float>(list.item_count));
        const UiVec2 row_size = oriented(list.axis, list.item_extent, across(list.axis, content.size()));
        std::uint64_t item = list.first_item;
        for (const std::size_t index : node.children) {
            const float distance = list.item_extent * static_cast<float>(item++);
            layout.nodes[index].rect = UiRect::from_origin_size(origin + oriented(list.axis, distance, 0), row_size);
        }
    }

    /// The children of other kinds are never shown.
    void operator()(const auto&) const {}
};

UiRect inherited_clip(const UiLayout& layout, const LayoutNode& node, UiRect viewport) {
    if (!node.parent) return viewport;
    const LayoutNode& parent = layout.nodes[*node.parent];
    return parent.scroll ? parent.scroll->viewport : parent.clip;
}

} // namespace

void place_nodes(UiLayout& layout, UiRect viewport, const ScrollOffsetSource& scroll_offset) {
    layout.nodes.front().rect = viewport;
    // Parents come first, so every node has its rectangle by the time it is reached.
    for (LayoutNode& node : layout.nodes) {
        if (node.rect == UiRect::empty()) continue;
        node.clip = inherited_clip(layout, node, viewport);
        if (node.style.clip) node.clip = node.clip.intersected(node.rect);
        std::visit(ChildPlacer{layout, node, scroll_offset}, node.kind);
    }
}

} // namespace corvane::ui
