#pragma once

#include "corvane_ui/interaction/widget_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

namespace corvane::ui {

enum class AccessibilityRole : std::uint8_t {
    Root,
    GenericContainer,
    Button,
    CheckBox,
    TextInput,
    Slider,
    RangeSlider,
    TwoDimensionalSlider,
    ColorWell,
    Label,
    Separator,
};

/// One visible node, as a screen reader should present it.
struct AccessibilityNode {
    WidgetId id;
    AccessibilityRole role = AccessibilityRole::GenericContainer;
    std::string label;
    std::optional<std::string> text_value;
    std::optional<float> numeric_value;
    std::optional<float> min_value;
    std::optional<float> max_value;
    std::optional<ValueSpan> range_value;
    std::optional<UiVec2> point_value;
    std::optional<Rgba> color;
    /// The visible part, in logical pixels.
    UiRect bounds;
    std::vector<WidgetId> children;
    bool disabled = false;
    bool focused = false;
    std::optional<bool> toggled;

    bool operator==(const AccessibilityNode&) const = default;
};

/// Every node but the root is the child of exactly one other: its nearest visible ancestor.
struct AccessibilityTree {
    /// Parents come before their children.
    std::vector<AccessibilityNode> nodes;
    WidgetId root;

    bool operator==(const AccessibilityTree&) const = default;
};

/// Controls that serve the pointer alone are left out.
AccessibilityTree build_accessibility_nodes(const UiLayout& layout, const WidgetStates& states);

} // namespace corvane::ui
