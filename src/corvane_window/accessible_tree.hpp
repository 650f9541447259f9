#pragma once

#include "corvane_base/geometry/rect.hpp"
#include "corvane_window/event.hpp"

#include <vector>

namespace corvane::window {

enum class AccessibleRole {
    Group,
    Container,
    Button,
    CheckBox,
    TextField,
    Slider,
    ColorWell,
    StaticText,
    Separator,
    Dialog,
    RadioButton,
    /// Tells what just happened, as an export's outcome: spoken as it appears and whenever its name changes.
    Notification,
    /// How far a task has gone, from `min_value` to `max_value`; read-only.
    ProgressBar,
    /// A menu or a drop-down list that pops up over the rest.
    Menu,
    /// An item of a menu, checked or not when it is the chosen one of a set or a toggle.
    MenuItem,
};

/// One widget as a screen reader sees it.
struct AccessibleNode {
    /// The same from one tree to the next.
    std::uint64_t id = 0;
    AccessibleRole role = AccessibleRole::Container;
    /// Logical pixels of the window; the scale factor is applied for you.
    Rect bounds = {};
    std::vector<std::uint64_t> children = {};
    std::string label = {};
    /// More than the label says, as a tooltip does.
    std::string description = {};
    /// The text of a field or of static text, or a value in words.
    std::optional<std::string> value = {};
    bool disabled = false;
    /// Checked or not: a check box, a toggle, the chosen one of a set of choices.
    std::optional<bool> toggled = {};
    /// Selected or not: an item of a list or tree.
    std::optional<bool> selected = {};
    /// A dialog that holds the rest of the window back until it closes.
    bool modal = false;
    std::optional<double> numeric_value = {};
    std::optional<double> min_value = {};
    std::optional<double> max_value = {};
    /// Red, green, blue and alpha.
    std::optional<std::array<std::uint8_t, 4>> color = {};
    std::vector<AccessibleAction> actions = {};
    /// The keys that do what the first action does, written as the window shows them: "Ctrl+S".
    std::string shortcut = {};
    /// Whether the first action opens a menu of its own beside the one that holds the item.
    bool opens_submenu = false;
    /// Which occasion a notification tells: a new one is spoken again in the same words.
    std::uint64_t occasion = 0;
};

/// The whole of a window's content. Nodes that cannot be reached from the root are ignored.
struct AccessibleTree {
    std::vector<AccessibleNode> nodes;
    std::uint64_t root = 0;
    /// May name no node, for a focus out of sight: no node is focused then, and no move of the focus is told.
    std::uint64_t focus = 0;
    /// What screen readers are told drew the window.
    std::string toolkit_name = {};
    std::string toolkit_version = {};
};

} // namespace corvane::window
