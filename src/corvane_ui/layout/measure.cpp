#include "corvane_ui/layout/layout_passes.hpp"
#include "corvane_ui/widgets/button_content.hpp"

#include <ranges>

namespace corvane::ui {
namespace {

/// The size of a node's content, by kind. Its children are measured already.
struct ContentSize {
    const UiLayout& layout;
    const LayoutNode& node;
    const TextMeasurer& measurer;

    UiVec2 text(std::string_view text, const UiTextStyle& style) const {
        const TextExtent extent = measurer.measure_ui_text(text, style);
        return {extent.width, extent.height};
    }

    UiVec2 largest_child() const {
        UiVec2 largest;
        for (const std::size_t child : node.children) {
            const UiVec2 size = layout.nodes[child].measured;
            largest = {std::max(largest.x, size.x), std::max(largest.y, size.y)};
        }
        return largest;
    }

    UiVec2 stacked(Axis axis) const {
        if (node.children.empty()) return {};
        float length = 0;
        for (const std::size_t child : node.children) length += along(axis, layout.nodes[child].measured);
        length += node.style.gap * static_cast<float>(node.children.size() - 1);
        return oriented(axis, length, across(axis, largest_child()));
    }

    UiVec2 operator()(const Row&) const { return stacked(Axis::Horizontal); }
    UiVec2 operator()(const Column&) const { return stacked(Axis::Vertical); }
    UiVec2 operator()(const Overlay&) const { return largest_child(); }
    UiVec2 operator()(const Scroll&) const { return largest_child(); }

    UiVec2 operator()(const VirtualList& list) const {
        return oriented(list.axis, list.item_extent, across(list.axis, largest_child()));
    }

    UiVec2 operator()(const Button& button) const {
        if (!button.icon) return text(button_caption(button), node.text_style);
        const UiVec2 icon = text(*button.icon, button_icon_style(button, node.text_style));
        if (!button.text) return icon;
        const UiVec2 caption = text(*button.text, node.text_style);
        return {caption.x + icon.x + button_icon_gap, std::max(caption.y, icon.y)};
    }

    UiVec2 operator()(const Checkbox& checkbox) const {
        constexpr UiVec2 box_and_gap{24, 16};
        const UiVec2 label = text(checkbox.label, node.text_style);
        return {label.x + box_and_gap.x, std::max(label.y, box_and_gap.y)};
    }

    UiVec2 operator()(const TreeConnector& connector) const {
        constexpr UiVec2 level{20, 24};
        return {static_cast<float>(connector.guides.size() + 1) * level.x, level.y};
    }

    UiVec2 operator()(const Label& label) const { return text(label.text, node.text_style); }
    UiVec2 operator()(const TextField&) const { return {120, 24}; }
    UiVec2 operator()(const AnimationPresetTile&) const { return {112, 96}; }
    UiVec2 operator()(const Slider&) const { return {120, 20}; }
    UiVec2 operator()(const TimelineRuler&) const { return {240, 42}; }
    UiVec2 operator()(const ColorPicker&) const { return {180, 180}; }
    UiVec2 operator()(const GradientEditor&) const { return {180, 54}; }
    UiVec2 operator()(const AnimationRangeBar&) const { return {120, 24}; }
    UiVec2 operator()(const KeyframeLane&) const { return {120, 20}; }
    UiVec2 operator()(const CubicBezierEditor&) const { return {160, 100}; }
    UiVec2 operator()(const Separator&) const { return {1, 1}; }
    UiVec2 operator()(const Spacer&) const { return {0, 0}; }
};

UiVec2 outer_size(const Style& style, UiVec2 content) {
    const float width = style.width.value_or(content.x + style.padding.left + style.padding.right);
    const float height = style.height.value_or(content.y + style.padding.top + style.padding.bottom);
    return {std::clamp(width, style.min_width, style.max_width),
            std::clamp(height, style.min_height, style.max_height)};
}

} // namespace

void measure_nodes(UiLayout& layout, const TextMeasurer& measurer) {
    for (LayoutNode& node : layout.nodes | std::views::reverse) {
        node.measured = outer_size(node.style, std::visit(ContentSize{layout, node, measurer}, node.kind));
    }
}

} // namespace corvane::ui
