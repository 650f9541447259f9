#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_project_store/store_error.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

// Whole documents on disk: a destination holds its old content or all of the new, and nothing is read past the limit.
namespace corvane::project_store {

/// The largest project file or snapshot that is written or read (512 MiB).
inline constexpr std::uint64_t max_project_bytes = 536'870'912;

/// The folder the destination lies in: "." for a bare file name. It must end in an ordinary file name.
Result<std::filesystem::path, ProjectStoreError> resolve_project_directory(const std::filesystem::path& destination);

/// Replaces the destination durably, the folder entry included. `folder` is what `resolve_project_directory` gave.
/// The file is readable by its owner only.
Result<void, ProjectStoreError> write_project_atomically(const std::filesystem::path& destination,
                                                         const std::filesystem::path& folder, ByteSpan bytes);

/// The whole file, if it has at most `max_project_bytes`; above that `TooLarge` with the limit plus one as its size.
Result<Bytes, ProjectStoreError> read_project_bytes(const std::filesystem::path& path);

/// The steps of an atomic write, for files other than projects.
struct AtomicWriteFailure {
    enum class Step : std::uint8_t { CreateTemporary, WriteTemporary, SyncTemporary, Replace, DirectorySync };
    Step step;
    StoreCause cause;
};
struct AtomicWriteForm {
    std::string_view prefix;
    std::string_view suffix;
    bool sync_folder = true;
};
/// A temporary file in `folder` named `prefix`, six random letters or digits and `suffix`, made exclusively with mode
/// 0600, written, synced and renamed over `destination`; removed again when any of that fails.
Result<void, AtomicWriteFailure> write_atomically(const std::filesystem::path& destination,
                                                  const std::filesystem::path& folder, ByteSpan bytes,
                                                  const AtomicWriteForm& form);

} // namespace corvane::project_store
