#include "corvane/app/document_opening.hpp"

#include "corvane/app/recovery.hpp"
#include "corvane_base/file.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"

#include <cstdio>

namespace corvane::shell {

Result<document::Scene> read_document_file(const std::filesystem::path& path) {
    auto bytes = read_file(path, max_project_file_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(fmt::format("project file '{}' is {} bytes, above the limit of {} bytes", path.string(),
                                    bytes.error().size, max_project_file_bytes));
        return fail(fmt::format("failed to read '{}': {}", path.string(), bytes.error().cause.message()));
    }
    auto file = document::decode_document_file(text_of(*bytes));
    if (!file) return fail(fmt::format("failed to open '{}': {}", path.string(), document::describe(file.error())));
    return std::move(file->scene);
}

void renew_review_identity(App& app) {
    IdSource& ids = app.editor.environment.ids;
    app.document_id = ids.next_uuid();
    app.owner_id = ids.next_uuid();
    app.share_id = ids.next_uuid();
    app.next_review_revision = 1;
    app.last_review_snapshot.reset();
}

void install_opened_document(App& app, document::Scene scene, std::filesystem::path path) {
    editor::EditorApplication& editor = app.editor;
    editor.file.set_saved_scene(scene);
    editor::reset_history_for_document(editor, std::move(scene));
    editor.file.document_path = std::move(path);
    editor.file.force_dirty = false;
    editor.hub.visible = false;
    editor::reset_canvas_state(editor);

    renew_review_identity(app);

    if (auto discarded = discard_recovery_snapshot(app.recovery_dir, recovery_key); !discarded)
        std::fputs(fmt::format("failed to clear recovery snapshot: {}\n", discarded.error()).c_str(), stderr);
    app.recovery_present = false;
}

} // namespace corvane::shell
