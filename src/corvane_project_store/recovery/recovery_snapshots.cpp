#include "corvane_project_store/recovery/recovery_snapshots.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/project_file.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace corvane::project_store {
namespace fs = std::filesystem;
namespace {

using Kind = RecoveryError::Kind;

constexpr int most_running_copies = 1000;
constexpr std::string_view lock_suffix = ".lock";

RecoveryError store_failure(ProjectStoreError error) { return {.kind = Kind::Store, .store = std::move(error)}; }

RecoveryError os_failure(Kind kind, fs::path path, std::error_code error) {
    return {.kind = kind, .path = std::move(path), .cause = StoreCause::of(error)};
}

Result<void, RecoveryError> create_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return fail(os_failure(Kind::CreateRecoveryDirectory, folder, error));
    return {};
}

std::optional<RecoveryKey> key_of_entry(std::string_view name) {
    if (!utf8::is_valid(name) || !name.ends_with(recovery_suffix)) return std::nullopt;
    const auto key = RecoveryKey::make(name.substr(0, name.size() - recovery_suffix.size()));
    return key ? std::optional(*key) : std::nullopt;
}

} // namespace

fs::path recovery_snapshot_path(const fs::path& folder, const RecoveryKey& key) { return folder / key.file_name(); }

Result<void, RecoveryError> save_recovery_snapshot(const fs::path& folder, const RecoveryKey& key,
                                                   const document::Scene& scene) {
    CORVANE_TRY(create_folder(folder));
    const fs::path path = recovery_snapshot_path(folder, key);
    const fs::path snapshot_folder = CORVANE_TRY(map_error(resolve_project_directory(path), store_failure));
    // The snapshot is the document file alone, without a package.
    const std::string text = CORVANE_TRY(map_error(
        encode_within_limit([&](json::Writer& writer) { document::write_document_members(writer, scene); }, path),
        store_failure));
    CORVANE_TRY(map_error(check_encoded_document(text, path), store_failure));
    return map_error(write_project_atomically(path, snapshot_folder, bytes_of(text)), store_failure);
}

Result<document::DocumentFile, RecoveryError> load_recovery_snapshot(const fs::path& folder, const RecoveryKey& key) {
    const fs::path path = recovery_snapshot_path(folder, key);
    const Bytes bytes = CORVANE_TRY(map_error(read_project_bytes(path), store_failure));
    auto file = document::decode_document_file(text_of(bytes));
    if (!file) {
        return fail(store_failure(
            {.kind = ProjectStoreError::Kind::Decode, .path = path, .load_error = std::move(file).error()}));
    }
    return std::move(*file);
}

Result<void, RecoveryError> discard_recovery_snapshot(const fs::path& folder, const RecoveryKey& key) {
    const fs::path path = recovery_snapshot_path(folder, key);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return fail(os_failure(Kind::RemoveRecovery, path, last_os_error()));
    }
    return {};
}

Result<std::vector<RecoverySnapshotEntry>, RecoveryError> list_recovery_snapshots(const fs::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        if (errno == ENOENT) return {};
        return fail(os_failure(Kind::ListRecoveryDirectory, folder, last_os_error()));
    }
    std::vector<RecoverySnapshotEntry> entries;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) {
            if (errno != 0) return fail(os_failure(Kind::ListRecoveryDirectory, folder, last_os_error()));
            break;
        }
        auto key = key_of_entry(entry->d_name);
        if (!key) continue;
        fs::path path = folder / entry->d_name;
        struct stat status {};
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Another running copy may have just removed its own snapshot; that is no reason to offer nothing.
            if (errno == ENOENT) continue;
            return fail(os_failure(Kind::InspectRecovery, path, last_os_error()));
        }
        if (!S_ISREG(status.st_mode)) continue;
        const bool before_epoch = status.st_mtim.tv_sec < 0;
        entries.push_back({std::move(*key), std::move(path), before_epoch ? 0 : status.st_mtim.tv_sec,
                           before_epoch ? 0u : static_cast<std::uint32_t>(status.st_mtim.tv_nsec)});
    }
    std::ranges::stable_sort(entries, [](const RecoverySnapshotEntry& a, const RecoverySnapshotEntry& b) {
        return std::tie(a.modified_seconds, a.modified_nanoseconds, a.key.text()) <
               std::tie(b.modified_seconds, b.modified_nanoseconds, b.key.text());
    });
    return entries;
}

std::optional<RecoveryKeyLock> RecoveryKeyLock::claim(const fs::path& folder, const RecoveryKey& key) {
    // Where no lock can be taken at all, the key serves unlocked, as it would with a single copy.
    auto file = File::open(folder / (key.text() + std::string(lock_suffix)), O_RDWR | O_CREAT, 0600);
    if (!file) return RecoveryKeyLock(key, File());
    int locked = 0;
    while ((locked = ::flock(file->descriptor(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return RecoveryKeyLock(key, std::move(*file));
    if (errno == EWOULDBLOCK) return std::nullopt;
    return RecoveryKeyLock(key, File());
}

Result<RecoveryKeyLock, RecoveryError> RecoveryKeyLock::acquire(const fs::path& folder, std::string_view base_key) {
    // Saving into a folder that cannot be made reports its own failure.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    for (int copy = 1; copy <= most_running_copies; ++copy) {
        const RecoveryKey key =
            CORVANE_TRY(RecoveryKey::make(copy == 1 ? std::string(base_key) : fmt::format("{}-{}", base_key, copy)));
        auto lock = claim(folder, key);
        if (!lock) continue;
        struct stat status {};
        const bool has_snapshot = ::lstat(recovery_snapshot_path(folder, key).c_str(), &status) == 0;
        if (!has_snapshot) return std::move(*lock);
    }
    return fail(RecoveryError{.kind = Kind::InvalidRecoveryKey,
                              .key = fmt::format("{}-{}", base_key, most_running_copies + 1)});
}

} // namespace corvane::project_store
