#include "corvane_base/numeric.hpp"
#include "corvane_ui/layout/layout_passes.hpp"

#include <algorithm>
#include <span>

namespace corvane::ui {
namespace {

/// The sizes a child may take on one axis.
struct Limits {
    float floor = 0;
    float maximum = 0;

    float clamp(float size) const { return std::clamp(size, floor, maximum); }
};

Limits limits_of(const LayoutNode& node, Axis axis) {
    const Style& style = node.style;
    const float minimum = along(axis, {style.min_width, style.min_height});
    const float maximum = along(axis, {style.max_width, style.max_height});
    // A squeezed separator would vanish and a squeezed label would lose the tops and tails of its letters.
    const auto* label = node.as<Label>();
    const bool rigid = node.is<Separator>() || (axis == Axis::Vertical && label && !label->text.empty());
    return {std::min(rigid ? std::max(minimum, along(axis, node.measured)) : minimum, maximum), maximum};
}

struct FlexItem {
    float size = 0;
    Limits limits;
    float grow = 0;
    float shrink = 0;

    float grow_weight() const { return size + f32_epsilon < limits.maximum ? grow : 0; }
    float shrink_weight() const { return size - f32_epsilon > limits.floor ? shrink * size : 0; }
};

/// Shares `amount` (negative to shrink) by weight. What a limit keeps from one item goes to the others next round.
void distribute(std::span<FlexItem> items, float amount, float (FlexItem::*weight)() const) {
    const float direction = amount < 0 ? -1 : 1;
    while (amount * direction > f32_epsilon) {
        float total = 0;
        for (const FlexItem& item : items) total += (item.*weight)();
        if (!(total > 0)) return;

        float moved = 0;
        for (FlexItem& item : items) {
            const float share = (item.*weight)();
            if (share <= 0) continue;
            const float size = item.limits.clamp(item.size + amount * share / total);
            moved += size - item.size;
            item.size = size;
        }
        if (!(moved * direction > f32_epsilon)) return;
        amount -= moved;
    }
}

float total_size(std::span<const FlexItem> items) {
    float total = 0;
    for (const FlexItem& item : items) total += item.size;
    return total;
}

std::vector<FlexItem> resolve_sizes(const UiLayout& layout, const LayoutNode& container, Axis axis, float room) {
    std::vector<FlexItem> items;
    items.reserve(container.children.size());
    for (const std::size_t index : container.children) {
        const LayoutNode& child = layout.nodes[index];
        const Limits limits = limits_of(child, axis);
        const float base = limits.clamp(child.style.basis.value_or(along(axis, child.measured)));
        items.push_back({base, limits, child.style.grow, child.style.shrink});
    }
    const float spare = room - total_size(items);
    distribute(items, spare, spare > 0 ? &FlexItem::grow_weight : &FlexItem::shrink_weight);
    return items;
}

struct CrossPlacement {
    float offset = 0;
    float size = 0;
};

CrossPlacement place_across(const LayoutNode& child, Align container_align, Axis axis, float available) {
    const Limits limits = limits_of(child, axis);
    const Align align = child.style.align_self.value_or(container_align);
    const bool fixed = (axis == Axis::Horizontal ? child.style.width : child.style.height).has_value();
    if (align == Align::Stretch && !fixed) return {0, limits.clamp(available)};

    const float size = std::max(std::min(along(axis, child.measured), available), limits.floor);
    return {aligned_offset(align, available - size), size};
}

} // namespace

void place_flex_children(UiLayout& layout, const LayoutNode& container, Axis axis, UiRect content) {
    if (container.children.empty()) return;
    const Style& style = container.style;
    const auto gap_count = static_cast<float>(container.children.size() - 1);
    const float total_gap = style.gap * gap_count;
    const float available = along(axis, content.size());
    const auto items = resolve_sizes(layout, container, axis, std::max(available - total_gap, 0.0f));

    const float leftover = std::max(available - (total_gap + total_size(items)), 0.0f);
    const float spread = style.justify == Justify::Between && gap_count > 0 ? leftover / gap_count : 0;
    float position = along(axis, content.origin());
    if (style.justify == Justify::Center) position += leftover / 2;
    if (style.justify == Justify::End) position += leftover;

    for (std::size_t item = 0; item < items.size(); ++item) {
        LayoutNode& child = layout.nodes[container.children[item]];
        const auto cross = place_across(child, style.align, perpendicular(axis), across(axis, content.size()));
        child.rect = UiRect::from_origin_size(oriented(axis, position, across(axis, content.origin()) + cross.offset),
                                              oriented(axis, items[item].size, cross.size));
        position += items[item].size + style.gap + spread;
    }
}

} // namespace corvane::ui
