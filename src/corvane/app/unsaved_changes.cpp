#include "corvane/app/unsaved_changes.hpp"

namespace corvane::shell {

bool document_has_unsaved_changes(editor::EditorApplication& editor) {
    const std::uint64_t revision = editor.document.scene_revision;
    if (auto cached = editor.unsaved_changes_cache.lookup(revision, editor.file)) return *cached;
    const bool unsaved = editor.file.force_dirty || !(editor.scene() == editor.file.saved_scene());
    editor.unsaved_changes_cache.store(revision, editor.file, unsaved);
    return unsaved;
}

} // namespace corvane::shell
