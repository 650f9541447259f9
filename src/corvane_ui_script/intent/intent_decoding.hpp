#pragma once

#include "corvane_intent/intent.hpp"
#include "corvane_ui_script/lua/value.hpp"

#include <vector>

// Turning the intent tables that `respond` returns into intents. Decoding checks and converts, and looks at nothing
// but the tables: references stay text for the editor to resolve. Runs inside `LuaState::protect`, which turns the
// first refusal into the error of the whole call.
namespace corvane::ui_script {

/// The intents of an `actions` list, read raw from 1 to the first nil. The first bad intent rejects the list.
std::vector<intent::Intent> decode_intent_list(const LuaTable& actions);

/// The intent that the table's `type` names: "unknown response action '<type>'" for a name that none has.
intent::Intent decode_intent(const LuaTable& table);

} // namespace corvane::ui_script
