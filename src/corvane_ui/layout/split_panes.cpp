#include "corvane_ui/layout/split_panes.hpp"

#include <algorithm>
#include <ranges>

namespace corvane::ui {
namespace {

constexpr float divider_thickness = 1;

const SplitPaneTree* find_split(const SplitPaneTree& tree, WidgetId id) {
    if (tree.is_leaf()) return nullptr;
    if (tree.id == id) return &tree;
    const SplitPaneTree* found = find_split(tree.first(), id);
    return found ? found : find_split(tree.second(), id);
}

float room_in(const SplitPaneTree& split, UiRect rect) {
    return std::max(along(split.axis, rect.size()) - divider_thickness, 0.0f);
}

/// The nearest size to `wanted` that the second child can have.
float allowed_extent(const SplitPaneTree& split, UiRect rect, float wanted) {
    const float limit = std::max(room_in(split, rect) - along(split.axis, split_min_size(split.first())), 0.0f);
    return std::min(std::max(wanted, along(split.axis, split_min_size(split.second()))), limit);
}

UiRect grab_band(const SplitPaneTree& split, UiRect divider) {
    const float thickness = std::max(split.divider_width, divider_thickness);
    return UiRect::from_center_size(divider.center(),
                                    oriented(split.axis, thickness, across(split.axis, divider.size())));
}

void lay_out(SplitPaneLayout& layout, const SplitPaneState& state, const SplitPaneTree& tree, UiRect rect) {
    if (tree.is_leaf()) {
        layout.panel_rects[tree.id] = rect;
        return;
    }
    layout.split_rects[tree.id] = rect;
    const auto [first, divider, second] = split_rect(state, tree, rect);
    layout.dividers.push_back({tree.id, divider, grab_band(tree, divider).intersected(rect), tree.axis});
    lay_out(layout, state, tree.first(), first);
    lay_out(layout, state, tree.second(), second);
}

/// Where grab bands overlap, the innermost split wins.
const SplitDivider* divider_at(const SplitPaneLayout& layout, UiVec2 point) {
    for (const SplitDivider& divider : layout.dividers | std::views::reverse) {
        if (divider.hit_rect.contains(point)) return &divider;
    }
    return nullptr;
}

struct DividerDrag {
    SplitPaneState& state;
    const SplitPaneTree& tree;
    UiRect rect;
    SplitPaneLayout layout = layout_split_tree(state, tree, rect);

    void operator()(const input::PointerMoved& event) {
        state.pointer = event.position;
        if (!state.dragging) return;
        const SplitPaneTree& split = *find_split(tree, *state.dragging);
        const UiRect area = layout.split_rects.at(split.id);
        const float to_far_edge = along(split.axis, UiVec2{area.x1, area.y1} - event.position);
        const float extent = allowed_extent(split, area, std::max(to_far_edge - divider_thickness / 2, 0.0f));

        const auto [stored, is_new] = state.extents.try_emplace(split.id, extent);
        if (!is_new && stored->second == extent) return;
        stored->second = extent;
        layout = layout_split_tree(state, tree, rect);
        layout.changed = true;
        layout.consumed = true;
    }

    void operator()(const input::PointerButton& event) {
        if (event.button != PointerButtonKind::Left) return;
        state.pointer = event.position;
        if (event.state == PressState::Released) {
            layout.consumed |= state.dragging.has_value();
            state.dragging.reset();
        } else if (const SplitDivider* divider = divider_at(layout, event.position)) {
            state.dragging = divider->split;
            layout.consumed = true;
        }
    }

    void operator()(const input::PointerLeft&) { state.pointer.reset(); }

    void operator()(const input::WindowFocus& event) {
        if (!event.focused) state.dragging.reset();
    }

    void operator()(const auto&) {}

    std::optional<Axis> cursor_axis() const {
        if (state.dragging) return find_split(tree, *state.dragging)->axis;
        const SplitDivider* divider = state.pointer ? divider_at(layout, *state.pointer) : nullptr;
        return divider ? std::optional(divider->axis) : std::nullopt;
    }
};

} // namespace

SplitPaneTree SplitPaneTree::leaf(WidgetId id, UiVec2 min_size) { return {.id = id, .min_size = min_size}; }

SplitPaneTree SplitPaneTree::split(WidgetId id, Axis axis, float divider_width, float second_extent,
                                   SplitPaneTree first, SplitPaneTree second) {
    SplitPaneTree tree{.id = id, .axis = axis, .divider_width = divider_width, .second_extent = second_extent};
    tree.children.push_back(std::move(first));
    tree.children.push_back(std::move(second));
    return tree;
}

UiVec2 split_min_size(const SplitPaneTree& tree) {
    if (tree.is_leaf()) return tree.min_size;
    const UiVec2 first = split_min_size(tree.first());
    const UiVec2 second = split_min_size(tree.second());
    return oriented(tree.axis, along(tree.axis, first) + divider_thickness + along(tree.axis, second),
                    std::max(across(tree.axis, first), across(tree.axis, second)));
}

SplitRects split_rect(const SplitPaneState& state, const SplitPaneTree& split, UiRect rect) {
    const auto stored = state.extents.find(split.id);
    const float wanted = stored == state.extents.end() ? split.second_extent : stored->second;
    const float second = allowed_extent(split, rect, wanted);

    UiVec2 origin = rect.origin();
    const auto take = [&](float length) {
        const UiRect part =
            UiRect::from_origin_size(origin, oriented(split.axis, length, across(split.axis, rect.size())));
        origin = origin + oriented(split.axis, length, 0);
        return part;
    };
    return {
        .first = take(std::max(room_in(split, rect) - second, 0.0f)),
        .divider = take(std::min(along(split.axis, rect.size()), divider_thickness)),
        .second = take(second),
    };
}

SplitPaneLayout layout_split_tree(const SplitPaneState& state, const SplitPaneTree& tree, UiRect rect) {
    SplitPaneLayout layout;
    lay_out(layout, state, tree, rect);
    return layout;
}

SplitPaneLayout handle_dock_dividers(SplitPaneState& state, const SplitPaneTree& tree, UiRect rect,
                                     std::span<const InputEvent> events) {
    if (state.dragging && !find_split(tree, *state.dragging)) state.dragging.reset();
    DividerDrag drag{state, tree, rect};
    for (const InputEvent& event : events) std::visit(drag, event);
    drag.layout.cursor_axis = drag.cursor_axis();
    return std::move(drag.layout);
}

Result<float, UiLayoutError> measure_dock_content_height(const ViewNode& content, float min_height, float inset,
                                                         const TextMeasurer& measurer) {
    const UiVec2 size = CORVANE_TRY(measure_tree(content, measurer));
    return std::max(size.y, min_height) + 2 * inset;
}

} // namespace corvane::ui
