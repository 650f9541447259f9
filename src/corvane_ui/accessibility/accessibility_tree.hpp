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
    /// A window of its own inside the program's window, named by its title.
    Dialog,
    /// A button that is the one chosen of a set, or not.
    RadioButton,
    /// What just happened, named by all the text it shows, as an export's outcome.
    Notice,
    /// How far a task has gone, read-only, as a running export's.
    ProgressBar,
    /// A menu or a drop-down list open over the rest, which holds the keyboard and offers items.
    Menu,
    /// A button of a menu; its state tells whether it is the chosen one or on, as a check box or a choice would.
    MenuItem,
};

/// One visible node, as a screen reader should present it.
struct AccessibilityNode {
    WidgetId id;
    AccessibilityRole role = AccessibilityRole::GenericContainer;
    /// What the node is called: the text shown on it, or its tooltip when nothing readable is.
    std::string label;
    /// What its tooltip says beside the label, when that says more.
    std::string description;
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
    /// Whether a check box, a toggle or the chosen one of a set of choices is on.
    std::optional<bool> toggled;
    /// Whether an item of a list or tree is selected.
    std::optional<bool> selected;
    /// Whether a dialog holds the rest of the window back until it closes.
    bool modal = false;
    /// The keys that press a button from anywhere, as "Ctrl+S".
    std::string shortcut;
    /// Whether pressing the item opens a menu of its own beside the one that holds it.
    bool opens_submenu = false;
    /// Which occasion a notice tells: a new one is spoken again in the same words.
    std::uint64_t occasion = 0;

    bool operator==(const AccessibilityNode&) const = default;
};

/// Every node but the root is the child of exactly one other: its nearest visible ancestor, or for an open submenu the
/// item that opened it.
struct AccessibilityTree {
    /// Parents come before their children.
    std::vector<AccessibilityNode> nodes;
    WidgetId root;
    /// The widget that holds the keyboard, also while it is out of sight, as a row its list scrolled away: its node
    /// then is not among `nodes`, and the screen reader is told of no move of the focus.
    std::optional<WidgetId> focus;

    bool operator==(const AccessibilityTree&) const = default;
};

/// Decoration, such as icons, tree lines, gaps, controls that serve the pointer alone and the keys written beside a
/// menu item, is left out. A button within a menu is its item.
AccessibilityTree build_accessibility_nodes(const UiLayout& layout, const WidgetStates& states,
                                            std::optional<WidgetId> focus = std::nullopt);

/// The text as a screen reader should read it: without the icon font's glyphs, which it cannot name, on one line, a
/// line break and the white space around it reading as one space, and without the white space around it.
std::string readable_text(std::string_view text);

} // namespace corvane::ui
