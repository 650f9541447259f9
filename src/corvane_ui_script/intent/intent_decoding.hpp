#pragma once

#include "corvane_intent/intent.hpp"
#include "corvane_ui_script/lua/value.hpp"

#include <optional>
#include <string>
#include <vector>

// Turning the intent tables that `respond` returns into intents. Decoding checks and converts, and looks at nothing
// but the tables: references stay text for the editor to resolve. Runs inside `LuaState::protect`, which turns a
// refusal outside the list's own intents into the error of the whole call.
namespace corvane::ui_script {

/// The intents of an `actions` list that decoded, and the first refusal among the others.
struct DecodedIntents {
    std::vector<intent::Intent> intents;
    std::optional<std::string> error;
};

/// The intents of an `actions` list, read raw from 1 to the first nil. A bad intent is left out alone: the user's
/// other intents of the frame are no less meant for it.
DecodedIntents decode_intent_list(const LuaTable& actions);

/// The intent that the table's `type` names: "unknown response action '<type>'" for a name that none has.
intent::Intent decode_intent(const LuaTable& table);

} // namespace corvane::ui_script
