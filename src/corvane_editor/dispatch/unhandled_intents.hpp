#pragma once

#include "corvane_intent/intent.hpp"

namespace corvane::editor {

template <class... Kinds>
struct IntentKinds {
    template <class Kind>
    static constexpr bool contains = (std::is_same_v<Kind, Kinds> || ...);
};

// One kind a line, so that handlers landing side by side do not touch the same lines.
// clang-format off
/// The intents that this version cannot carry out yet. Each is refused with a notice that names it. An intent leaves
/// the list when its handler is declared; the dispatcher does not compile while a kind is in both places or neither.
using UnhandledIntents = IntentKinds<>;
// clang-format on

} // namespace corvane::editor
