#include "corvane/app/unsaved_changes.hpp"

#include "corvane_editor/operations/document_lifecycle.hpp"

namespace corvane::shell {

bool document_has_unsaved_changes(editor::EditorApplication& editor) {
    return editor::document_has_unsaved_changes(editor);
}

} // namespace corvane::shell
