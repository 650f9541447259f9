#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::intent {

/// A document object as the scripts name it, such as "entity:<uuid>". Kept as sent: it may be malformed or stale.
/// "corvane_intent/reference.hpp" reads and writes them.
using Reference = std::string;

/// The editor modes in which an intent runs; in the other it is dropped.
enum class ModeGate : std::uint8_t { Always, Edit, Animate };

/// What every intent struct states about itself, as its static member `type`.
struct IntentType {
    /// The `type` string of the scripts' intent table.
    std::string_view name;
    ModeGate gate;
};

} // namespace corvane::intent
