#pragma once

#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <span>

namespace corvane::ui {

/// The dock: a panel, or a split of two subtrees. Build it with `leaf` and `split`.
struct SplitPaneTree {
    WidgetId id;
    /// Of a panel.
    UiVec2 min_size;
    /// A horizontal split has its first child on the left, a vertical one on top.
    Axis axis = Axis::Horizontal;
    /// The thickness of the band in which the divider can be grabbed. The divider itself is always one pixel.
    float divider_width = 1;
    /// The size of the second child along the axis, until the user drags the divider.
    float second_extent = 0;
    /// None for a panel, two for a split.
    std::vector<SplitPaneTree> children;

    static SplitPaneTree leaf(WidgetId id, UiVec2 min_size);
    static SplitPaneTree split(WidgetId id, Axis axis, float divider_width, float second_extent, SplitPaneTree first,
                               SplitPaneTree second);

    bool is_leaf() const { return children.empty(); }
    const SplitPaneTree& first() const { return children.front(); }
    const SplitPaneTree& second() const { return children.back(); }
};

/// What the dock keeps between frames.
struct SplitPaneState {
    std::optional<WidgetId> dragging;
    /// The sizes that the user gave to the second children of splits.
    std::unordered_map<WidgetId, float> extents;
    std::optional<UiVec2> pointer;
};

struct SplitDivider {
    WidgetId split;
    UiRect rect;
    UiRect hit_rect;
    Axis axis = Axis::Horizontal;
};

struct SplitPaneLayout {
    std::unordered_map<WidgetId, UiRect> panel_rects;
    std::unordered_map<WidgetId, UiRect> split_rects;
    /// Outer splits come before the splits inside them.
    std::vector<SplitDivider> dividers;

    // Set by `handle_dock_dividers` only.
    bool changed = false;
    /// A divider took the pointer, so the canvas must not.
    bool consumed = false;
    /// The axis of the divider that is dragged or under the pointer.
    std::optional<Axis> cursor_axis;
};

struct SplitRects {
    UiRect first;
    UiRect divider;
    UiRect second;
};

UiVec2 split_min_size(const SplitPaneTree& tree);
/// The second child keeps its size and the first takes the rest; neither goes below its minimum while there is room.
SplitRects split_rect(const SplitPaneState& state, const SplitPaneTree& split, UiRect rect);
SplitPaneLayout layout_split_tree(const SplitPaneState& state, const SplitPaneTree& tree, UiRect rect);
/// Lets the frame's events drag the dividers, and returns the layout that results.
SplitPaneLayout handle_dock_dividers(SplitPaneState& state, const SplitPaneTree& tree, UiRect rect,
                                     std::span<const InputEvent> events);

/// The height of a panel that follows its content, with `inset` added above and below.
Result<float, UiLayoutError> measure_dock_content_height(const ViewNode& content, float min_height, float inset,
                                                         const TextMeasurer& measurer);

} // namespace corvane::ui
