#pragma once

#include "corvane/dialogs/localized_text.hpp"
#include "corvane_window/window.hpp"

namespace corvane::shell {

class ShellPlatform;

inline constexpr LocalizedText discard_changes_title{{
    "Discard unsaved changes?",
    "¿Descartar los cambios no guardados?",
    "Ignorer les modifications non enregistrées ?",
    "Nicht gespeicherte Änderungen verwerfen?",
}};
inline constexpr LocalizedText discard_changes_message{{
    "The current document has changes that have not been saved.",
    "El documento actual contiene cambios que no se han guardado.",
    "Le document actuel contient des modifications non enregistrées.",
    "Das aktuelle Dokument enthält nicht gespeicherte Änderungen.",
}};

/// Asks whether unsaved changes may be lost. True only for Yes.
bool confirm_discard_changes(window::Window& window, editor_core::Language language);
bool confirm_discard_changes(ShellPlatform& platform, editor_core::Language language);

} // namespace corvane::shell
