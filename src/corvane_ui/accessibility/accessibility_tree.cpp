#include "corvane_ui/accessibility/accessibility_tree.hpp"

#include "corvane_ui/widgets/bezier_editor.hpp"
#include "corvane_ui/widgets/range_bar.hpp"
#include "corvane_ui/widgets/timeline_ruler.hpp"
#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

/// A node is worth announcing once this many pixels of it show on both axes, or all of it if it is smaller.
constexpr float min_visible_extent = 12;

bool is_visible(const LayoutNode& node) {
    const UiRect visible = node.visible_rect();
    return visible.is_finite() && visible.width() >= std::min(node.rect.width(), min_visible_extent) &&
           visible.height() >= std::min(node.rect.height(), min_visible_extent);
}

/// Whether a screen reader is told of the node at all: a control that serves the pointer alone is left out.
bool is_exposed(const LayoutNode& node) {
    const Button* button = node.as<Button>();
    return !(button && button->pointer_only);
}

/// Fills in the role, label and values of one kind of node.
struct Describer {
    AccessibilityNode& node;
    const WidgetState& state;

    void widget(AccessibilityRole role, const auto& payload) const {
        node.role = role;
        node.label = payload.label;
        node.disabled = !payload.enabled;
    }

    void bounds(ValueRange range) const {
        node.min_value = range.lo;
        node.max_value = range.hi;
    }

    void slider(const auto& payload, ValueRange range, std::optional<float> value) const {
        widget(AccessibilityRole::Slider, payload);
        bounds(range);
        node.numeric_value = state.value ? state.value : value;
    }

    void operator()(const Button& button) const {
        node.role = AccessibilityRole::Button;
        node.label = button.name;
        node.disabled = !button.enabled;
    }

    void operator()(const AnimationPresetTile& tile) const { widget(AccessibilityRole::Button, tile); }

    void operator()(const Checkbox& checkbox) const {
        widget(AccessibilityRole::CheckBox, checkbox);
        node.toggled = state.checked.value_or(checkbox.checked);
    }

    void operator()(const TextField& field) const {
        widget(AccessibilityRole::TextInput, field);
        node.text_value = state.text.value_or(field.value);
    }

    void operator()(const Slider& payload) const {
        slider(payload, range_of(payload), range_of(payload).snap(payload.value));
    }

    void operator()(const TimelineRuler& ruler) const {
        // While the duration handle is held, the state's value is the duration, and the playhead stays.
        const ValueRange range = range_of(ruler);
        widget(AccessibilityRole::Slider, ruler);
        bounds(range);
        const bool holds_duration = state.item == ruler_part::duration;
        node.numeric_value = state.value && !holds_duration ? *state.value : range.snap(ruler.value);
    }

    void operator()(const GradientEditor& editor) const {
        const auto stop = first_selected(editor.stops);
        slider(editor, {.lo = 0, .hi = 1}, stop ? std::optional(editor.stops[*stop].offset) : std::nullopt);
    }

    void operator()(const KeyframeLane& lane) const {
        const ValueRange range = range_of(lane);
        const auto handle = first_selected(lane.handles);
        slider(lane, range, handle ? std::optional(range.snap(lane.handles[*handle].value)) : std::nullopt);
    }

    void operator()(const AnimationRangeBar& bar) const {
        widget(AccessibilityRole::RangeSlider, bar);
        bounds(range_of(bar));
        node.range_value = state.range.value_or(range_bar_values(bar).span);
    }

    void operator()(const CubicBezierEditor& editor) const {
        widget(AccessibilityRole::TwoDimensionalSlider, editor);
        if (const auto handle = first_selected(editor.handles))
            node.point_value = bezier_control_point(editor, *handle);
        if (state.point) node.point_value = state.point;
    }

    void operator()(const ColorPicker& picker) const {
        widget(AccessibilityRole::ColorWell, picker);
        node.color = state.color.value_or(picker.color);
    }

    void operator()(const Label& label) const {
        node.role = AccessibilityRole::Label;
        node.label = label.text;
    }

    void operator()(const Separator&) const { node.role = AccessibilityRole::Separator; }
    void operator()(const auto&) const { node.role = AccessibilityRole::GenericContainer; }
};

AccessibilityNode describe(const LayoutNode& source, const WidgetState& state) {
    AccessibilityNode node{.id = source.id, .bounds = source.visible_rect(), .focused = state.focused};
    std::visit(Describer{node, state}, source.kind);
    if (!source.parent) node.role = AccessibilityRole::Root;
    if (source.tooltip) node.label = *source.tooltip;
    return node;
}

} // namespace

AccessibilityTree build_accessibility_nodes(const UiLayout& layout, const WidgetStates& states) {
    AccessibilityTree tree{.root = layout.root().id};
    tree.nodes.reserve(layout.nodes.size());
    // For each laid-out node, the record that its visible children hang from: its own, or its nearest ancestor's.
    std::vector<std::size_t> holders;
    holders.reserve(layout.nodes.size());
    for (const LayoutNode& node : layout.nodes) {
        if (node.parent && !(is_visible(node) && is_exposed(node))) {
            holders.push_back(holders[*node.parent]);
            continue;
        }
        if (node.parent) tree.nodes[holders[*node.parent]].children.push_back(node.id);
        holders.push_back(tree.nodes.size());
        tree.nodes.push_back(describe(node, widget_state(states, node.id)));
    }
    return tree;
}

} // namespace corvane::ui
