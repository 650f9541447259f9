#pragma once

#include "corvane_document/format/document_file.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace corvane::project_store {

/// Why a file operation failed: the system's error, or one the store makes itself, and for a file that could not be
/// created, which one.
struct StoreCause {
    std::error_code os;
    std::string own;
    std::optional<std::filesystem::path> at;

    static StoreCause of(std::error_code error) { return {.os = error}; }
    static StoreCause text(std::string message) { return {.own = std::move(message)}; }
    bool operator==(const StoreCause&) const = default;
};
std::string describe(const StoreCause& cause);

/// The failure of a project file operation. `path` is the file, or for the two folder kinds the folder.
struct ProjectStoreError {
    enum class Kind : std::uint8_t {
        InvalidDestination,
        Read,
        TooLarge,
        Decode,
        InvalidPackage,
        Encode,
        CreateTemporary,
        WriteTemporary,
        SyncTemporary,
        Replace,
        DirectorySync,
    };

    Kind kind = Kind::Read;
    std::filesystem::path path;
    StoreCause cause;                       ///< For the kinds that come from the system.
    std::uint64_t size = 0, limit = 0;      ///< For `TooLarge`.
    document::DocumentLoadError load_error; ///< For `Decode` and `Encode`.
    std::string detail;                     ///< For `InvalidPackage`.
    bool operator==(const ProjectStoreError&) const = default;
};
/// One English sentence that names the file or folder.
std::string describe(const ProjectStoreError& error);

/// The failure of a recovery snapshot operation: a store failure, or one of the recovery folder's own.
struct RecoveryError {
    enum class Kind : std::uint8_t {
        Store,
        InvalidRecoveryKey,
        CreateRecoveryDirectory,
        ListRecoveryDirectory,
        InspectRecovery,
        RemoveRecovery,
    };

    Kind kind = Kind::Store;
    ProjectStoreError store;    ///< For `Store`.
    std::string key;            ///< For `InvalidRecoveryKey`.
    std::filesystem::path path; ///< The folder or the snapshot.
    StoreCause cause;
    bool operator==(const RecoveryError&) const = default;
};
std::string describe(const RecoveryError& error);

/// A path as text, with bytes that are not UTF-8 replaced.
std::string path_text(const std::filesystem::path& path);

} // namespace corvane::project_store
