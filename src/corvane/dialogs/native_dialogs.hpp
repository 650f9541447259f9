#pragma once

#include "corvane/dialogs/localized_text.hpp"
#include "corvane_window/window.hpp"

#include <filesystem>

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

inline constexpr LocalizedText overwrite_changed_file_title{{
    "Save over changes made elsewhere?",
    "¿Guardar encima de los cambios hechos en otro lugar?",
    "Enregistrer par-dessus des modifications faites ailleurs ?",
    "Anderswo gemachte Änderungen überschreiben?",
}};
/// Formatted with the file's name.
inline constexpr LocalizedText overwrite_changed_file_message{{
    "“{}” has changed on disk since this window opened or last saved it, perhaps in another copy of Lumenfold. "
    "Saving replaces what is there now with this document.",
    "«{}» ha cambiado en el disco desde que esta ventana lo abrió o lo guardó por última vez, quizá en otra copia de "
    "Lumenfold. Al guardar, lo que hay ahora se sustituye por este documento.",
    "« {} » a changé sur le disque depuis que cette fenêtre l’a ouvert ou enregistré, peut-être dans une autre copie "
    "de Lumenfold. L’enregistrement remplace ce qui s’y trouve par ce document.",
    "„{}“ wurde auf dem Datenträger geändert, seit dieses Fenster die Datei geöffnet oder zuletzt gespeichert hat, "
    "vielleicht in einer anderen Lumenfold-Kopie. Beim Speichern wird der jetzige Inhalt durch dieses Dokument "
    "ersetzt.",
}};

/// Asks whether unsaved changes may be lost. True only for Yes.
bool confirm_discard_changes(window::Window& window, editor_core::Language language);
bool confirm_discard_changes(ShellPlatform& platform, editor_core::Language language);
/// Asks whether to save over `file`, which something else changed on disk. True only for Yes.
bool confirm_overwrite_changed_file(ShellPlatform& platform, editor_core::Language language,
                                    const std::filesystem::path& file);

} // namespace corvane::shell
