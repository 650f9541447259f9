#pragma once

#include "corvane_ui_script/view/script_view.hpp"

namespace corvane::ui_script {

/// Checks what a node's kind demands of its own values, as "<widget> '<id>' <rule>". Children are not visited.
Result<> check_widget_rules(const ScriptViewNode& node);

} // namespace corvane::ui_script
