#pragma once

#include "corvane_editor_core/modes.hpp"
#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "corvane_window/accessible_tree.hpp"

namespace corvane::shell {

/// What screen readers are told drew the window: the program's own UI toolkit, which ships with it.
inline constexpr std::string_view accessibility_toolkit_name = "Lumenfold UI";

/// The screen reader's view of one frame's accessibility nodes: roles, labels, values in words and the actions each
/// enabled widget offers, under the toolkit's name and the program's version. Focus is the widget that holds the
/// keyboard, shown or not, else the first focused node, else the root. Values are put in words of the interface's
/// language.
window::AccessibleTree build_accessibility_tree(const ui::AccessibilityTree& nodes, editor_core::Language language);

/// "0.5 to 2" ("0.5 a 2" in Spanish), "12, 7.25": plain decimals with the fewest digits that read back.
std::string accessible_value_text(const ui::AccessibilityNode& node, editor_core::Language language);

} // namespace corvane::shell
