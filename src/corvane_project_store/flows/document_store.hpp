#pragma once

#include "corvane_document/format/document_file.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_project_store/flows/known_file.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_project_store/recent/project_previews.hpp"
#include "corvane_project_store/recent/recent_projects.hpp"
#include "corvane_project_store/recovery/recovery_snapshots.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// The store's side of saving, opening and recovering the open document. The shell owns a `DocumentStore` beside its
// editor and calls these flows once its window exists, handing in the editor, its dialogs and the clock.
namespace corvane::project_store {

/// What the store keeps about the open document's files between flows.
struct DocumentStore {
    std::filesystem::path config_folder; ///< Holds the recent list.
    std::filesystem::path recovery_folder;
    /// This copy's own key; held, so that another running copy never touches its snapshot.
    std::optional<RecoveryKeyLock> recovery_lock;
    /// Set once this run wrote the snapshot of its key or offered it for restore; only then does it remove it.
    bool snapshot_is_ours = false;
    RetainedPackageFields retained;
    /// The open document's file as this copy last opened or saved it; none for a document of no file.
    std::optional<KnownFile> known_file;
    std::vector<RecentDocumentRecord> recent;
};

/// Takes the first free recovery key without a snapshot and loads the recent list. Problems are reported; the store
/// works without a key, only without snapshots.
DocumentStore open_document_store(std::filesystem::path config_folder, std::filesystem::path recovery_folder,
                                  const ProblemReport& report = report_to_standard_error);

/// The editor's side of the flows.
class DocumentHost {
public:
    virtual const document::Scene& scene() const = 0;
    virtual bool has_unsaved_changes() const = 0;
    /// The document is now the file at `path`, and clean.
    virtual void mark_saved(const std::filesystem::path& path) = 0;
    /// Installs an opened file as the clean document at `path`: history emptied, canvas and hub reset, a new review
    /// identity.
    virtual void install_opened(document::DocumentFile file, const std::filesystem::path& path) = 0;
    /// Installs a recovered document as unsaved and untitled, with a new review identity.
    virtual void restore_recovered(document::DocumentFile file) = 0;
    /// The recent list changed; its previews want rebuilding.
    virtual void recent_list_changed(const std::vector<RecentDocumentRecord>& list) = 0;

protected:
    ~DocumentHost() = default;
};

/// The shell's dialogs, modal to its window.
struct StoreDialogs {
    std::function<void(std::string_view title, std::string_view message)> show_error;
    /// True when the user agrees to lose unsaved changes.
    std::function<bool()> confirm_discard_changes;
    /// True when the user wants the autosaved document back.
    std::function<bool()> confirm_restore;
    /// True when the user wants to save over `file`, which changed on disk since this copy opened or saved it.
    std::function<bool(const std::filesystem::path& file)> confirm_overwrite_changed_file;
};

struct FlowContext {
    DocumentHost& host;
    const StoreDialogs& dialogs;
    editor_core::Language language = editor_core::Language::English;
    std::chrono::system_clock::time_point now;
    ProblemReport report = report_to_standard_error;
};

std::string_view save_error_title(editor_core::Language language);
std::string_view open_error_title(editor_core::Language language);
std::string_view restore_error_title(editor_core::Language language);

/// Whether the user has just chosen to replace whatever is at a save's destination, as in the save dialog.
enum class Overwrite : std::uint8_t { AskIfChanged, Chosen };

/// Writes the document to `destination`; once that holds it is the saved document, heads the recent list, and its
/// snapshot is gone. A failure changes nothing and is shown. Unless the destination was `Chosen`, saving over the
/// document's own file after something else changed it on disk (or moved it away) asks first; No changes nothing.
void save_project_file(DocumentStore& store, const FlowContext& context, const std::filesystem::path& destination,
                       Overwrite overwrite = Overwrite::AskIfChanged);

/// Replaces the document by the file at `path` after asking about unsaved changes. Any failure leaves the editor
/// as it was and is shown.
void open_project_file(DocumentStore& store, const FlowContext& context, const std::filesystem::path& path);

/// At start-up, before any file is opened: offers each snapshot of an earlier run that no running copy holds, newest
/// first, and removes the declined ones until one is restored. One that cannot be restored stays on disk.
void offer_recovery_snapshot(DocumentStore& store, const FlowContext& context);

/// Removes this run's snapshot, as once the document is clean again or the window closes; `prefix` leads the
/// report of a failure.
void discard_own_snapshot(DocumentStore& store, std::string_view prefix, const ProblemReport& report);

} // namespace corvane::project_store
