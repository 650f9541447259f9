#include "corvane/frame/document_effects.hpp"

#include "corvane/app/document_flows.hpp"
#include "corvane/dialogs/localized_text.hpp"
#include "corvane/dialogs/native_dialogs.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/dialogs/untitled_document.hpp"
#include "corvane/frame/import_effects.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_review/review_export.hpp"

namespace corvane::shell {
namespace {

constexpr LocalizedText open_title{{
    "Open Lumenfold project",
    "Abrir proyecto de Lumenfold",
    "Ouvrir un projet Lumenfold",
    "Lumenfold-Projekt öffnen",
}};
constexpr LocalizedText save_title{{
    "Save Lumenfold project",
    "Guardar proyecto de Lumenfold",
    "Enregistrer le projet Lumenfold",
    "Lumenfold-Projekt speichern",
}};
constexpr LocalizedText project_filter{{
    "Lumenfold project",
    "Proyecto de Lumenfold",
    "Projet Lumenfold",
    "Lumenfold-Projekt",
}};
constexpr LocalizedText review_title{{
    "Export review package",
    "Exportar paquete de revisión",
    "Exporter le paquet de révision",
    "Prüfpaket exportieren",
}};
constexpr LocalizedText review_filter{{
    "Lumenfold review package",
    "Paquete de revisión de Lumenfold",
    "Paquet de révision Lumenfold",
    "Lumenfold-Prüfpaket",
}};
constexpr LocalizedText review_failed{{
    "Could not export review package",
    "No se pudo exportar el paquete de revisión",
    "Impossible d’exporter le paquet de révision",
    "Prüfpaket konnte nicht exportiert werden",
}};

std::filesystem::path document_folder(const App& app) {
    const auto& path = app.editor.file.document_path;
    if (!path || !path->has_parent_path()) return {};
    return path->parent_path();
}

/// A new document leaves the old one's package fields, review identity and recovery snapshot behind.
void renew_document_state(App& app) {
    app.store.retained = {};
    app.store.known_file.reset();
    app.fit_view_pending = true;
    read_missing_waveforms(app);
    forget_other_documents_pictures(app);
    renew_review_identity(app);
    project_store::discard_own_snapshot(app.store,
                                        "failed to clear recovery snapshot: ", project_store::report_to_standard_error);
}

/// Whether the open document may be replaced: it has nothing unsaved, or the user agrees to lose it.
bool may_replace_document(App& app, ShellPlatform& platform) {
    if (!editor::document_has_unsaved_changes(app.editor)) return true;
    return confirm_discard_changes(platform, app.editor.settings.language);
}

void open_path(App& app, const std::filesystem::path& path) {
    run_document_flow(app, [&](project_store::DocumentStore& store, const project_store::FlowContext& context) {
        project_store::open_project_file(store, context, path);
    });
}

void save_to(App& app, const std::filesystem::path& path, project_store::Overwrite overwrite) {
    run_document_flow(app, [&](project_store::DocumentStore& store, const project_store::FlowContext& context) {
        project_store::save_project_file(store, context, path, overwrite);
    });
}

} // namespace

void perform(App& app, const editor::effect::OpenDocumentDialog&) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    const editor_core::Language language = app.editor.settings.language;
    const window::FileDialog dialog{
        .title = std::string(open_title.in(language)),
        .filters = {{std::string(project_filter.in(language)), {"lumenfold", "corvane", "json"}}},
        .folder = document_folder(app),
    };
    if (auto chosen = platform->choose_file_to_open(dialog)) open_path(app, *chosen);
}

void perform(App& app, const editor::effect::OpenDocumentPath& effect) { open_path(app, effect.path); }

void perform(App& app, const editor::effect::NewDocument& effect) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform || !may_replace_document(app, *platform)) return;
    if (!editor::create_new_document(app.editor, effect.name, effect.width, effect.height)) return;
    renew_document_state(app);
}

void perform(App& app, const editor::effect::NewDocumentFromTemplate& effect) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform || !may_replace_document(app, *platform)) return;
    if (!editor::new_document_from_template(app.editor, effect.slug)) return;
    renew_document_state(app);
}

void perform(App& app, const editor::effect::SaveDocument& effect) {
    save_to(app, effect.path, project_store::Overwrite::AskIfChanged);
}

void perform(App& app, const editor::effect::SaveDocumentAs&) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    const editor_core::Language language = app.editor.settings.language;
    window::FileDialog dialog{
        .title = std::string(save_title.in(language)),
        .filters = {{std::string(project_filter.in(language)), {"lumenfold"}}},
        .file_name = fmt::format("{}.lumenfold", untitled_document.in(language)),
    };
    if (const auto& path = app.editor.file.document_path) {
        dialog.folder = document_folder(app);
        const std::string name = path->filename().string();
        dialog.file_name = utf8::is_valid(name) ? name : std::string();
    }
    // The dialog itself adds the extension to a bare name, before it asks about replacing that file.
    if (auto chosen = platform->choose_file_to_save(dialog)) save_to(app, *chosen, project_store::Overwrite::Chosen);
}

void perform(App& app, const editor::effect::ExportReviewPackage&) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    const editor_core::Language language = app.editor.settings.language;
    const window::FileDialog dialog{
        .title = std::string(review_title.in(language)),
        .filters = {{std::string(review_filter.in(language)), {"lumenfold-review", "corvane-review"}}},
        .folder = document_folder(app),
        .file_name = fmt::format(
            "{}.{}",
            review::review_base_name(app.editor.file.document_path, app.editor.scene(), untitled_document.in(language)),
            review::review_extension),
    };
    // The dialog gives a bare name the review extension before it asks about replacing that file.
    const auto destination = platform->choose_file_to_save(dialog);
    if (!destination) return;
    // The identity moves on to the next revision only when the package is written.
    auto exported = review::export_review_package(app.review, app.editor.scene(), *destination,
                                                  review::unix_milliseconds(std::chrono::system_clock::now()),
                                                  app.editor.environment.ids);
    if (!exported) return platform->show_error(review_failed.in(language), review::describe(exported.error()));
}

} // namespace corvane::shell
