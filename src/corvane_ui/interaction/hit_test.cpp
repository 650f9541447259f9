#include "corvane_ui/interaction/hit_test.hpp"

#include <algorithm>

namespace corvane::ui {

std::optional<WidgetId> hit_test(const UiLayout& layout, UiVec2 point) {
    const LayoutNode* top = nullptr;
    for (const LayoutNode& node : layout.nodes) {
        if (!node.takes_input() || !node.visible_rect().contains(point)) continue;
        if (!top || node.paint_order >= top->paint_order) top = &node;
    }
    return top ? std::optional(top->id) : std::nullopt;
}

std::optional<DropLocation> drop_placement_at(const UiLayout& layout, WidgetId dragged, UiVec2 point) {
    const auto target = hit_test(layout, point);
    if (!target || *target == dragged) return std::nullopt;
    const LayoutNode& node = *layout.find(*target);
    const auto* button = node.as<Button>();
    if (!button || !button->droppable) return std::nullopt;

    constexpr float edge_share = 0.25f;
    const float depth = node.rect.height() > 0 ? (point.y - node.rect.y0) / node.rect.height() : 0.5f;
    if (depth < edge_share) return DropLocation{*target, DropPlacement::Before};
    if (depth > 1 - edge_share) return DropLocation{*target, DropPlacement::After};
    return DropLocation{*target, DropPlacement::Inside};
}

bool pointer_over_ui(const UiLayout& layout, bool claimed, std::span<const UiRect> divider_bands, UiVec2 point) {
    const auto on_band = [&](UiRect band) { return band.contains(point); };
    const auto on_widget_or_panel = [&](const LayoutNode& node) {
        const bool is_panel = node.explicit_id && node.style.background;
        return (node.takes_input() || is_panel) && node.visible_rect().contains(point);
    };
    return claimed || std::ranges::any_of(divider_bands, on_band) ||
           std::ranges::any_of(layout.nodes, on_widget_or_panel);
}

} // namespace corvane::ui
