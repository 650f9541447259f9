#pragma once

#include "corvane_editor/state/editor_application.hpp"

namespace corvane::shell {

/// The document differs from what was last installed, opened or saved, or was recovered and not saved since.
/// Cached on the editor, since the title, the autosave and closing all ask every frame.
bool document_has_unsaved_changes(editor::EditorApplication& editor);

} // namespace corvane::shell
