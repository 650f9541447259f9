#pragma once

#include "corvane_ui/view/view_node.hpp"

#include <string>

namespace corvane::editor {

/// The label that the frame shows over the panels when one of their scripts fails. It is pinned to the bottom-left
/// corner of the window.
ui::ViewNode new_script_error_label(std::string message);

} // namespace corvane::editor
