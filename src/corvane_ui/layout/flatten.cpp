#include "corvane_base/numeric.hpp"
#include "corvane_ui/layout/layout_passes.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::ui {
namespace {

using Problem = std::optional<UiLayoutError>;

UiLayoutError invalid_value(std::string_view name) { return {.kind = UiLayoutError::Kind::InvalidValue, .name = name}; }

// Each of these is false for NaN.
bool all_non_negative(auto... values) { return ((values >= 0) && ...); }
bool all_lengths(auto... values) { return all_finite(values...) && all_non_negative(values...); }

bool has_valid_layout(const Style& style) {
    const auto& [top, right, bottom, left] = style.padding;
    return all_non_negative(style.width.value_or(0), style.height.value_or(0), style.basis.value_or(0)) &&
           all_non_negative(style.min_width, style.min_height, top, right, bottom, left) &&
           all_non_negative(style.gap, style.grow, style.shrink) &&
           (!style.absolute || all_finite(style.absolute->offset_x, style.absolute->offset_y)) &&
           style.max_width >= style.min_width && style.max_height >= style.min_height;
}

bool has_valid_appearance(const Style& style) {
    const CornerRadii radii = style.corner_radii.value_or(CornerRadii{});
    const Shadow shadow = style.shadow.value_or(Shadow{});
    return style.opacity >= 0 && style.opacity <= 1 &&
           all_lengths(radii.top_left, radii.top_right, radii.bottom_right, radii.bottom_left) &&
           (!style.border || all_lengths(style.border->width)) &&
           all_finite(shadow.offset_x, shadow.offset_y, shadow.spread) && all_lengths(shadow.blur);
}

bool is_valid(const ScrollIndicator& indicator) {
    return all_lengths(indicator.width, indicator.inset, indicator.min_thumb_length);
}

Problem check_virtual_list(const VirtualList& list, std::size_t row_count) {
    if (!is_valid(list.indicator)) return invalid_value("virtual list indicator");
    if (!std::isfinite(list.item_extent) || list.item_extent <= 0) return invalid_value("virtual list item extent");
    if (!std::isfinite(list.item_extent * static_cast<float>(list.item_count))) {
        return invalid_value("virtual list content extent");
    }
    if (list.first_item > list.item_count || row_count > list.item_count - list.first_item) {
        return invalid_value("virtual list window");
    }
    return std::nullopt;
}

Problem check_node(const ViewNode& node) {
    if (!has_valid_layout(node.style)) return invalid_value("style");
    if (!has_valid_appearance(node.style)) return UiLayoutError{.kind = UiLayoutError::Kind::InvalidAppearance};
    if (const auto* scroll = std::get_if<Scroll>(&node.kind)) {
        if (node.children.size() != 1) return invalid_value("scroll child");
        if (!is_valid(scroll->indicator)) return invalid_value("scroll indicator");
    }
    if (const auto* list = std::get_if<VirtualList>(&node.kind)) return check_virtual_list(*list, node.children.size());
    return std::nullopt;
}

std::size_t count_nodes(const ViewNode& node) {
    std::size_t count = 1;
    for (const ViewNode& child : node.children) count += count_nodes(child);
    return count;
}

Problem append_subtree(UiLayout& layout, const ViewNode& view, std::optional<std::size_t> parent, WidgetId anonymous) {
    if (auto problem = check_node(view)) return problem;
    const std::size_t index = layout.nodes.size();
    const WidgetId id = view.id.value_or(anonymous);
    if (!layout.ids.emplace(id, index).second) {
        return UiLayoutError{.kind = UiLayoutError::Kind::DuplicateWidgetId, .id = id};
    }

    layout.nodes.push_back({.id = id,
                            .explicit_id = view.id.has_value(),
                            .kind = view.kind,
                            .style = view.style,
                            .text_style = view.text_style,
                            .tooltip = view.tooltip,
                            .parent = parent});
    layout.nodes[index].children.reserve(view.children.size());
    for (std::size_t position = 0; position < view.children.size(); ++position) {
        layout.nodes[index].children.push_back(layout.nodes.size());
        if (auto problem = append_subtree(layout, view.children[position], index, id.child(position))) return problem;
    }
    layout.nodes[index].subtree_end = layout.nodes.size();
    return std::nullopt;
}

} // namespace

Result<UiLayout, UiLayoutError> flatten_tree(const ViewNode& root) {
    UiLayout layout;
    const std::size_t count = count_nodes(root);
    layout.nodes.reserve(count);
    layout.ids.reserve(count);
    const WidgetId anonymous_root = WidgetId::named("").child(0);
    if (auto problem = append_subtree(layout, root, std::nullopt, anonymous_root)) return fail(*problem);
    return layout;
}

} // namespace corvane::ui
