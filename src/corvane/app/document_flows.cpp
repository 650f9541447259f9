#include "corvane/app/document_flows.hpp"

#include "corvane/app/unsaved_changes.hpp"
#include "corvane/dialogs/native_dialogs.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/import_effects.hpp"
#include "corvane/window/frame_rendering.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_window/dialogs.hpp"

#include <malloc.h>

namespace corvane::shell {
namespace {

class EditorDocumentHost final : public project_store::DocumentHost {
public:
    explicit EditorDocumentHost(App& app) : app_(app) {}

    const document::Scene& scene() const override { return app_.editor.scene(); }
    bool has_unsaved_changes() const override { return editor::document_has_unsaved_changes(app_.editor); }

    void mark_saved(const std::filesystem::path& path) override {
        app_.editor.file.set_saved_scene(app_.editor.scene());
        app_.editor.file.document_path = path;
        app_.editor.file.force_dirty = false;
    }

    void install_opened(document::DocumentFile file, const std::filesystem::path& path) override {
        editor::install_opened_document(app_.editor, std::move(file.scene), path);
        renew_view();
    }

    void restore_recovered(document::DocumentFile file) override {
        editor::restore_recovered_document(app_.editor, std::nullopt, std::move(file.scene));
        renew_view();
    }

    void recent_list_changed(const std::vector<project_store::RecentDocumentRecord>& list) override {
        // Read on a thread of its own: the file just saved or opened may be large, and is read again.
        if (!app_.preview_loader) app_.preview_loader = std::make_unique<project_store::PreviewLoader>();
        app_.preview_loader->request(list);
    }

private:
    /// A document in place of the last one fits its view anew, shows its sounds' waveforms and is reviewed as a
    /// new one.
    void renew_view() {
        app_.fit_view_pending = true;
        read_missing_waveforms(app_);
        forget_other_documents_pictures(app_);
        renew_review_identity(app_);
    }

    App& app_;
};

} // namespace

void renew_review_identity(App& app) { app.review = review::new_review_identity(app.editor.environment.ids); }

void forget_other_documents_pictures(App& app) {
    if (!app.window || !app.window->viewport_renderer || !app.window->ui_renderer) return;
    WindowState& window = *app.window;
    UiTextureRegistry registry(*window.ui_renderer, window.device);
    std::vector<document::ProjectID> kept;
    for (const document::ProjectID& id : app.editor.scene().projects.keys()) kept.push_back(id);
    renderer_gpu::forget_other_projects(*window.viewport_renderer, registry, kept);
    // The old document's payloads and pictures were large blocks, which the allocator keeps for later ones unless
    // asked to hand back what lies free: without this, each open of another document added to what the program held.
    malloc_trim(0);
}

void run_document_flow(
    App& app, const std::function<void(project_store::DocumentStore&, const project_store::FlowContext&)>& flow) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    const editor_core::Language language = app.editor.settings.language;
    const project_store::StoreDialogs dialogs{
        .show_error = [&](std::string_view title, std::string_view message) { platform->show_error(title, message); },
        .confirm_discard_changes = [&] { return confirm_discard_changes(*platform, language); },
        .confirm_restore =
            [&] {
                // No removes the snapshot, so Enter restores it.
                return platform->ask_yes_or_no(restore_unsaved_work_title.in(language),
                                               restore_unsaved_work_message.in(language), window::Answer::Yes);
            },
        .confirm_overwrite_changed_file =
            [&](const std::filesystem::path& file) {
                return confirm_overwrite_changed_file(*platform, language, file);
            },
    };
    EditorDocumentHost host(app);
    flow(app.store, {.host = host, .dialogs = dialogs, .language = language, .now = std::chrono::system_clock::now()});
}

namespace {

void install_previews(App& app, std::vector<project_store::ProjectPreview> read) {
    std::vector<editor::ProjectPreview> previews;
    for (project_store::ProjectPreview& preview : read) {
        if (previews.size() == editor::max_recent_documents) break;
        previews.push_back({.id = std::move(preview.id),
                            .display_name = preview.project.name,
                            .file_name = std::move(preview.file_name),
                            .path = std::move(preview.path),
                            .size = preview.project.frame.size(),
                            .duration_seconds = preview.project.timeline->settings.duration_seconds,
                            .project = std::move(preview.project),
                            .preview_project_id = document::ProjectID{preview.preview_project_id}});
    }
    editor::set_recent_documents(app.editor, std::move(previews));
}

} // namespace

void show_recent_documents(App& app, const std::vector<project_store::RecentDocumentRecord>& records) {
    install_previews(app, project_store::read_project_previews(records, app.preview_cache));
}

bool take_recent_previews(App& app) {
    if (!app.preview_loader) return false;
    auto ready = app.preview_loader->take_ready();
    if (!ready) return false;
    install_previews(app, std::move(*ready));
    return true;
}

} // namespace corvane::shell
