#pragma once

#include "corvane_base/result.hpp"
#include "corvane_ui/layout/layout_error.hpp"
#include "corvane_ui/text/text_measurer.hpp"
#include "corvane_ui/view/view_node.hpp"

#include <functional>
#include <unordered_map>

namespace corvane::ui {

/// How far a scroll container or virtual list is scrolled, and how far it could be.
struct ScrollData {
    ScrollAxis axis = Axis::Vertical;
    /// The visible part of the node's content box.
    UiRect viewport;
    float content_extent = 0;
    float offset = 0;
    float max_offset = 0;
};

/// A view node with its place in the frame. Indices refer to `UiLayout::nodes`.
struct LayoutNode {
    WidgetId id;
    bool explicit_id = false;
    ViewKind kind;
    Style style;
    UiTextStyle text_style;
    std::optional<std::string> tooltip;

    std::optional<std::size_t> parent;
    std::vector<std::size_t> children;
    /// One past the last descendant.
    std::size_t subtree_end = 0;

    /// The outer size that the node would like to have.
    UiVec2 measured;
    UiRect rect = UiRect::empty();
    UiRect clip = UiRect::empty();
    std::optional<ScrollData> scroll;
    /// How many of this node and its ancestors are placed absolutely.
    std::size_t layer = 0;
    /// The node's place in drawing and hit testing, first to last. A node placed absolutely comes after every other
    /// node of what raised it, and what it holds comes with it: a later raised node covers all of an earlier one.
    std::size_t paint_order = 0;
    /// Present exactly on the nodes that take input.
    std::optional<std::size_t> tab_index;

    UiRect visible_rect() const { return rect.intersected(clip); }
    bool takes_input() const { return tab_index.has_value(); }
    /// Takes input and is reached by Tab.
    bool is_tab_stop() const;

    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&kind);
    }
    template <class Kind>
    bool is() const {
        return std::holds_alternative<Kind>(kind);
    }
};

/// One frame's tree, flattened and placed.
struct UiLayout {
    /// Parents come before their children; the root is first.
    std::vector<LayoutNode> nodes;
    std::unordered_map<WidgetId, std::size_t> ids;

    const LayoutNode& root() const { return nodes.front(); }
    /// Null when the frame has no such node.
    const LayoutNode* find(WidgetId id) const;
};

/// Gives the offset that a scroll container or virtual list was left at.
using ScrollOffsetSource = std::function<float(WidgetId)>;

/// The source for a tree that never scrolls.
inline float zero_scroll_offset(WidgetId) { return 0; }

Result<UiLayout, UiLayoutError> layout_tree(const ViewNode& root, UiRect viewport, const TextMeasurer& measurer,
                                            const ScrollOffsetSource& scroll_offset = zero_scroll_offset);

/// The outer size that a tree would like to have, without placing anything.
Result<UiVec2, UiLayoutError> measure_tree(const ViewNode& root, const TextMeasurer& measurer);

/// A half-open range of a virtual list's items.
struct ItemWindow {
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    bool operator==(const ItemWindow&) const = default;
};

/// The rows that a virtual list should be given in the next frame; nothing when `id` is not one.
std::optional<ItemWindow> virtual_list_window(const UiLayout& layout, WidgetId id);

} // namespace corvane::ui
