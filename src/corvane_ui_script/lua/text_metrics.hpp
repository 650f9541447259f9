#pragma once

#include "corvane_ui/text/text_measurer.hpp"

struct lua_State;

namespace corvane::ui_script {

/// The name under which scripts `require` the measure of the interface's text.
inline constexpr const char* text_metrics_module = "ui.text_metrics";

/// Lets `require("ui.text_metrics")` give a table whose `width(text)` is how wide the toolkit lays `text` out in its
/// interface style, in logical pixels, the widest line of a text of several; nil while `*measurer` is null, so that a
/// script can tell that it must estimate. `measurer` is read at every call and must outlive the state.
void preload_text_metrics(lua_State* lua, const ui::TextMeasurer* const* measurer);

} // namespace corvane::ui_script
