#include "corvane/accessibility/accessibility_update.hpp"

#include "corvane/dialogs/localized_text.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane_base/float_text.hpp"

#include <charconv>
#include <cmath>

namespace corvane::shell {
namespace {

using ui::AccessibilityRole;
using window::AccessibleAction;
using window::AccessibleRole;

/// What stands between a range's two ends when it is read out.
constexpr LocalizedText range_words{{" to ", " a ", " à ", " bis "}};

AccessibleRole role_of(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::Root: return AccessibleRole::Group;
    case AccessibilityRole::GenericContainer: return AccessibleRole::Container;
    case AccessibilityRole::Button: return AccessibleRole::Button;
    case AccessibilityRole::CheckBox: return AccessibleRole::CheckBox;
    case AccessibilityRole::TextInput: return AccessibleRole::TextField;
    case AccessibilityRole::Slider:
    case AccessibilityRole::RangeSlider:
    case AccessibilityRole::TwoDimensionalSlider: return AccessibleRole::Slider;
    case AccessibilityRole::ColorWell: return AccessibleRole::ColorWell;
    case AccessibilityRole::Label: return AccessibleRole::StaticText;
    // A line drawn between sections, which nothing drags: a splitter would tell the screen reader that it moves.
    case AccessibilityRole::Separator: return AccessibleRole::Separator;
    case AccessibilityRole::Dialog: return AccessibleRole::Dialog;
    case AccessibilityRole::RadioButton: return AccessibleRole::RadioButton;
    case AccessibilityRole::Notice: return AccessibleRole::Notification;
    case AccessibilityRole::ProgressBar: return AccessibleRole::ProgressBar;
    case AccessibilityRole::Menu: return AccessibleRole::Menu;
    case AccessibilityRole::MenuItem: return AccessibleRole::MenuItem;
    }
    return AccessibleRole::Container;
}

std::vector<AccessibleAction> actions_of(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::Button:
    case AccessibilityRole::CheckBox:
    case AccessibilityRole::RadioButton:
    case AccessibilityRole::MenuItem: return {AccessibleAction::Click, AccessibleAction::Focus};
    case AccessibilityRole::TextInput:
        return {AccessibleAction::Focus, AccessibleAction::ReplaceSelectedText, AccessibleAction::SetValue};
    case AccessibilityRole::Slider:
        return {AccessibleAction::Focus, AccessibleAction::Decrement, AccessibleAction::Increment,
                AccessibleAction::SetValue};
    case AccessibilityRole::RangeSlider:
    case AccessibilityRole::TwoDimensionalSlider:
    case AccessibilityRole::ColorWell: return {AccessibleAction::Focus};
    default: return {};
    }
}

/// The number a single-precision value prints as, so that a screen reader reads 0.17 where the widening of the float
/// would give 0.17000000178813934.
std::optional<double> finite(std::optional<float> value) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const std::string text = decimal_text(*value);
    double read = *value;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

std::uint8_t channel_byte(float channel) {
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::min(std::round(clamped * 255.0f), 255.0f));
}

window::AccessibleNode convert(const ui::AccessibilityNode& node, editor_core::Language language) {
    window::AccessibleNode converted{
        .id = node.id.value,
        .role = role_of(node.role),
        .bounds = ui::widened(node.bounds),
        .description = node.description,
        .disabled = node.disabled,
        .toggled = node.toggled,
        .selected = node.selected,
        .modal = node.modal,
        .numeric_value = finite(node.numeric_value),
        .min_value = finite(node.min_value),
        .max_value = finite(node.max_value),
        .shortcut = node.shortcut,
        .opens_submenu = node.opens_submenu,
        .occasion = node.occasion,
    };
    for (const ui::WidgetId child : node.children) converted.children.push_back(child.value);
    if (!node.label.empty()) {
        if (node.role == AccessibilityRole::Label) {
            converted.value = node.label;
        } else {
            converted.label = node.label;
        }
    }
    if (std::string text = accessible_value_text(node, language); !text.empty()) converted.value = std::move(text);
    if (const auto& color = node.color)
        converted.color = {channel_byte(color->r), channel_byte(color->g), channel_byte(color->b),
                           channel_byte(color->a)};
    if (!node.disabled) converted.actions = actions_of(node.role);
    return converted;
}

} // namespace

std::string accessible_value_text(const ui::AccessibilityNode& node, editor_core::Language language) {
    if (node.text_value) return *node.text_value;
    if (const auto& range = node.range_value)
        return fmt::format("{}{}{}", decimal_text(range->start), range_words.in(language), decimal_text(range->end));
    if (const auto& point = node.point_value)
        return fmt::format("{}, {}", decimal_text(point->x), decimal_text(point->y));
    return {};
}

window::AccessibleTree build_accessibility_tree(const ui::AccessibilityTree& nodes, editor_core::Language language) {
    window::AccessibleTree tree{.root = nodes.root.value,
                                .focus = nodes.root.value,
                                .toolkit_name = std::string(accessibility_toolkit_name),
                                .toolkit_version = std::string(product_version)};
    tree.nodes.reserve(nodes.nodes.size());
    // A focus out of sight stays where it is, so that the screen reader hears of no move when a list scrolls the
    // focused row away and back.
    bool focus_found = nodes.focus.has_value();
    if (nodes.focus) tree.focus = nodes.focus->value;
    for (const ui::AccessibilityNode& node : nodes.nodes) {
        if (node.focused && !focus_found) {
            tree.focus = node.id.value;
            focus_found = true;
        }
        tree.nodes.push_back(convert(node, language));
    }
    return tree;
}

} // namespace corvane::shell
