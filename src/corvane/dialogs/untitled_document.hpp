#pragma once

#include "corvane/dialogs/localized_text.hpp"

namespace corvane::shell {

/// What a document that was never saved is called in the interface's language: in the window's title, and as the
/// name a save proposes for it.
inline constexpr LocalizedText untitled_document{{"Untitled", "Sin título", "Sans titre", "Ohne Titel"}};

} // namespace corvane::shell
