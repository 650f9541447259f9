#include "corvane_project_store/flows/document_store.hpp"

#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/project_file.hpp"

#include <array>
#include <ranges>

#include <fmt/format.h>

namespace corvane::project_store {
namespace {

using Titles = std::array<std::string_view, 4>;

// clang-format off
constexpr Titles save_titles{
    "Could not save project", "No se pudo guardar el proyecto", "Impossible d’enregistrer le projet",
    "Projekt konnte nicht gespeichert werden"};
constexpr Titles open_titles{
    "Could not open project", "No se pudo abrir el proyecto", "Impossible d’ouvrir le projet",
    "Projekt konnte nicht geöffnet werden"};
constexpr Titles restore_titles{
    "Could not restore autosave", "No se pudo restaurar el guardado automático",
    "Impossible de restaurer la sauvegarde automatique",
    "Automatische Sicherung konnte nicht wiederhergestellt werden"};
// clang-format on

std::string_view in(const Titles& titles, editor_core::Language language) {
    return titles.at(static_cast<std::size_t>(language));
}

const RecoveryKey* own_key(const DocumentStore& store) {
    return store.recovery_lock ? &store.recovery_lock->key() : nullptr;
}

/// The stored file of the open document at `destination` changed since this copy last read or wrote it.
bool changed_behind_our_back(const DocumentStore& store, const std::filesystem::path& destination) {
    const std::optional<KnownFile>& known = store.known_file;
    if (!known || known->path.lexically_normal() != destination.lexically_normal()) return false;
    return changed_on_disk(*known);
}

struct ReadProject {
    OpenedProject project;
    std::optional<KnownFile> known;
};

Result<ReadProject, ProjectStoreError> read_known_project(const std::filesystem::path& path) {
    const std::optional<FileStamp> stamp = stamp_of(path);
    const Bytes bytes = CORVANE_TRY(read_project_bytes(path));
    OpenedProject project = CORVANE_TRY(decode_project_file(text_of(bytes), path));
    return ReadProject{std::move(project), know_file(path, bytes, stamp)};
}

void note_recent(DocumentStore& store, const FlowContext& context, const std::filesystem::path& path) {
    record_recent_project(store.recent, store.config_folder, path, context.now, context.report);
    context.host.recent_list_changed(store.recent);
}

} // namespace

std::string_view save_error_title(editor_core::Language language) { return in(save_titles, language); }
std::string_view open_error_title(editor_core::Language language) { return in(open_titles, language); }
std::string_view restore_error_title(editor_core::Language language) { return in(restore_titles, language); }

DocumentStore open_document_store(std::filesystem::path config_folder, std::filesystem::path recovery_folder,
                                  const ProblemReport& report) {
    DocumentStore store{.config_folder = std::move(config_folder), .recovery_folder = std::move(recovery_folder)};
    if (auto lock = RecoveryKeyLock::acquire(store.recovery_folder)) {
        store.recovery_lock.emplace(std::move(*lock));
    } else {
        report(fmt::format("autosave is off: {}", describe(lock.error())));
    }
    store.recent = load_recent_documents(store.config_folder, report);
    return store;
}

void save_project_file(DocumentStore& store, const FlowContext& context, const std::filesystem::path& destination,
                       Overwrite overwrite) {
    // Another running copy may have saved its own edits there, which this save would lose without a word.
    if (overwrite == Overwrite::AskIfChanged && changed_behind_our_back(store, destination) &&
        !context.dialogs.confirm_overwrite_changed_file(destination))
        return;
    const RetainedPackageFields retained = store.retained;
    auto written = write_project_file(destination, context.host.scene(), retained);
    if (!written) {
        context.dialogs.show_error(save_error_title(context.language), describe(written.error()));
        return;
    }
    store.known_file = std::move(*written);
    context.host.mark_saved(destination);
    note_recent(store, context, destination);
    discard_own_snapshot(store, "failed to clear recovery snapshot: ", context.report);
}

void open_project_file(DocumentStore& store, const FlowContext& context, const std::filesystem::path& path) {
    if (context.host.has_unsaved_changes() && !context.dialogs.confirm_discard_changes()) return;
    auto opened = read_known_project(path);
    if (!opened) {
        context.dialogs.show_error(open_error_title(context.language), describe(opened.error()));
        return;
    }
    store.retained = opened->project.retained();
    store.known_file = std::move(opened->known);
    context.host.install_opened(std::move(opened->project.file), path);
    note_recent(store, context, path);
    discard_own_snapshot(store, "failed to clear recovery snapshot: ", context.report);
}

void offer_recovery_snapshot(DocumentStore& store, const FlowContext& context) {
    if (!store.recovery_lock) return;
    auto entries = list_recovery_snapshots(store.recovery_folder);
    if (!entries) {
        context.report(fmt::format("failed to inspect recovery snapshots: {}", describe(entries.error())));
        return;
    }
    // Every snapshot that no running copy holds, newest first, until one is restored; the rest wait for a later
    // start, since only one document is open at a time.
    for (const RecoverySnapshotEntry& entry : std::views::reverse(*entries)) {
        const bool own = entry.key == store.recovery_lock->key();
        if (own && store.snapshot_is_ours) continue;
        std::optional<RecoveryKeyLock> claimed;
        if (!own) {
            claimed = RecoveryKeyLock::claim(store.recovery_folder, entry.key);
            if (!claimed) continue;
        }
        if (!context.dialogs.confirm_restore()) {
            if (auto discarded = discard_recovery_snapshot(store.recovery_folder, entry.key); !discarded) {
                context.report(fmt::format("failed to discard recovery snapshot: {}", describe(discarded.error())));
            }
            continue;
        }
        auto file = load_recovery_snapshot(store.recovery_folder, entry.key);
        if (!file) {
            // It stays, for a later version or a later start, and this run's autosave keeps apart from it.
            context.dialogs.show_error(restore_error_title(context.language), describe(file.error()));
            if (own) {
                if (auto renewed = RecoveryKeyLock::acquire(store.recovery_folder)) {
                    store.recovery_lock.emplace(std::move(*renewed));
                }
            }
            continue;
        }
        if (claimed) store.recovery_lock.emplace(std::move(*claimed));
        store.snapshot_is_ours = true;
        store.retained = {};
        store.known_file.reset();
        context.host.restore_recovered(std::move(*file));
        return;
    }
}

void discard_own_snapshot(DocumentStore& store, std::string_view prefix, const ProblemReport& report) {
    const RecoveryKey* key = own_key(store);
    if (!key || !store.snapshot_is_ours) return;
    if (auto discarded = discard_recovery_snapshot(store.recovery_folder, *key); !discarded) {
        report(fmt::format("{}{}", prefix, describe(discarded.error())));
        return;
    }
    store.snapshot_is_ours = false;
}

} // namespace corvane::project_store
