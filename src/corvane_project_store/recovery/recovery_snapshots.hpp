#pragma once

#include "corvane_base/file.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_project_store/recovery/recovery_key.hpp"
#include "corvane_project_store/store_error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// Autosaved copies of an unsaved document, one file a key in the recovery folder, offered again after a crash.
// A snapshot is the document file alone, without a package.
namespace corvane::project_store {

struct RecoverySnapshotEntry {
    RecoveryKey key;
    std::filesystem::path path;
    std::int64_t modified_seconds = 0; ///< Since the Unix epoch; a time before it counts as the epoch.
    std::uint32_t modified_nanoseconds = 0;
    bool operator==(const RecoverySnapshotEntry&) const = default;
};

std::filesystem::path recovery_snapshot_path(const std::filesystem::path& folder, const RecoveryKey& key);

/// Creates the folder as needed and replaces the snapshot atomically. Fails with `Encode` for a document that
/// would not open again, keeping the previous snapshot.
Result<void, RecoveryError> save_recovery_snapshot(const std::filesystem::path& folder, const RecoveryKey& key,
                                                   const document::Scene& scene);
Result<document::DocumentFile, RecoveryError> load_recovery_snapshot(const std::filesystem::path& folder,
                                                                     const RecoveryKey& key);
/// A snapshot that does not exist counts as removed.
Result<void, RecoveryError> discard_recovery_snapshot(const std::filesystem::path& folder, const RecoveryKey& key);
/// The regular files named like snapshots, oldest first, equal times by key. A missing folder has none.
Result<std::vector<RecoverySnapshotEntry>, RecoveryError> list_recovery_snapshots(const std::filesystem::path& folder);

/// The key of one running copy of the program, held while it lives so that no other copy writes, offers or removes
/// that snapshot.
class RecoveryKeyLock {
public:
    /// The first of "active-document", "active-document-2", ... that no other copy holds and that has no snapshot
    /// on disk, so that this copy's autosave never replaces the work of an earlier run.
    static Result<RecoveryKeyLock, RecoveryError> acquire(const std::filesystem::path& folder,
                                                          std::string_view base_key = default_recovery_key);
    /// The key's lock, unless a running copy holds it.
    static std::optional<RecoveryKeyLock> claim(const std::filesystem::path& folder, const RecoveryKey& key);

    const RecoveryKey& key() const { return key_; }
    /// False where the folder allows no lock, so that other copies are not kept off.
    bool is_held() const { return file_.is_open(); }

private:
    RecoveryKeyLock(RecoveryKey key, File file) : key_(std::move(key)), file_(std::move(file)) {}

    RecoveryKey key_;
    File file_;
};

} // namespace corvane::project_store
