#pragma once

#include "corvane_ui_script/view/script_view.hpp"

namespace corvane::ui_script {

/// Reads the id, kind and parts of a widget whose `type` is given. False when no widget has that type.
bool decode_widget(std::string_view type, const LuaTable& table, ScriptViewNode& node);

} // namespace corvane::ui_script
