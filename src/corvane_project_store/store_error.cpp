#include "corvane_project_store/store_error.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/invariant.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_project_store/recovery/recovery_key.hpp"

#include <fmt/format.h>

namespace corvane::project_store {

std::string path_text(const std::filesystem::path& path) { return utf8::repaired(path.native()); }

std::string describe(const StoreCause& cause) {
    // Only the system's errors have a number; one made here, such as a named pipe refused as a project, has none.
    std::string text = !cause.own.empty()      ? cause.own
                       : is_os_error(cause.os) ? fmt::format("{} (os error {})", cause.os.message(), cause.os.value())
                                               : cause.os.message();
    if (cause.at) text += fmt::format(" at path \"{}\"", path_text(*cause.at));
    return text;
}

std::string describe(const ProjectStoreError& error) {
    using Kind = ProjectStoreError::Kind;
    const std::string path = path_text(error.path);
    const std::string cause = describe(error.cause);
    switch (error.kind) {
    case Kind::InvalidDestination: return fmt::format("invalid project destination '{}'", path);
    case Kind::Read: return fmt::format("failed to read project '{}': {}", path, cause);
    case Kind::TooLarge: return fmt::format("project '{}' is {} bytes; maximum is {}", path, error.size, error.limit);
    case Kind::Decode:
        return fmt::format("failed to decode project '{}': {}", path, document::describe(error.load_error));
    case Kind::InvalidPackage: return fmt::format("invalid package metadata in '{}': {}", path, error.detail);
    case Kind::Encode:
        return fmt::format("failed to encode project '{}': {}", path, document::describe(error.load_error));
    case Kind::CreateTemporary: return fmt::format("failed to create a temporary project in '{}': {}", path, cause);
    case Kind::WriteTemporary: return fmt::format("failed to write the temporary project for '{}': {}", path, cause);
    case Kind::SyncTemporary: return fmt::format("failed to sync the temporary project for '{}': {}", path, cause);
    case Kind::Replace: return fmt::format("failed to atomically replace project '{}': {}", path, cause);
    case Kind::DirectorySync:
        return fmt::format("project was replaced, but directory '{}' could not be synced: {}", path, cause);
    }
    broken_invariant("every store error has a sentence");
}

std::string describe(const RecoveryError& error) {
    using Kind = RecoveryError::Kind;
    const std::string path = path_text(error.path);
    const std::string cause = describe(error.cause);
    switch (error.kind) {
    case Kind::Store: return describe(error.store);
    case Kind::InvalidRecoveryKey:
        return fmt::format("invalid recovery key '{}'; use 1-{} ASCII letters, digits, '-' or '_'",
                           utf8::repaired(error.key), max_recovery_key_length);
    case Kind::CreateRecoveryDirectory: return fmt::format("failed to create recovery directory '{}': {}", path, cause);
    case Kind::ListRecoveryDirectory: return fmt::format("failed to list recovery directory '{}': {}", path, cause);
    case Kind::InspectRecovery: return fmt::format("failed to inspect recovery '{}': {}", path, cause);
    case Kind::RemoveRecovery: return fmt::format("failed to remove recovery '{}': {}", path, cause);
    }
    broken_invariant("every recovery error has a sentence");
}

} // namespace corvane::project_store
