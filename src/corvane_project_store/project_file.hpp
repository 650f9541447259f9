#pragma once

#include "corvane_document/format/document_file.hpp"
#include "corvane_project_store/flows/known_file.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_project_store/store_error.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A project file: the document's `version` and `scene`, then its `package`, as compact JSON.
namespace corvane::project_store {

/// A project file that passed every check, ready to be installed.
struct OpenedProject {
    document::DocumentFile file;
    PackageManifest manifest;

    /// What the open document keeps of the package until it is saved again.
    RetainedPackageFields retained() const { return {manifest.sources, manifest.thumbnail}; }
};

/// Reads within the size limit, parses once, decodes the document and checks its package against it.
Result<OpenedProject, ProjectStoreError> load_project_file(const std::filesystem::path& path);
/// The same for text already read; `path` names the file in errors.
Result<OpenedProject, ProjectStoreError> decode_project_file(std::string_view text, const std::filesystem::path& path);

/// The text of one object whose members `write_members` writes: `Encode` for a number that is not finite, `TooLarge`
/// with the whole length above the store's limit. Past the limit the text is only counted, so that refusing a
/// document costs no more memory than the limit. `path` names the file in errors.
Result<std::string, ProjectStoreError> encode_within_limit(const std::function<void(json::Writer&)>& write_members,
                                                           const std::filesystem::path& path);

/// The whole file in one pass. Fails with `Encode` unless the text would open again, and with `TooLarge` above the
/// store's limit; `destination` names the file in errors.
Result<std::string, ProjectStoreError> encode_project_file(const document::Scene& scene,
                                                           const RetainedPackageFields& retained,
                                                           const std::filesystem::path& destination);

/// Encodes and writes atomically; the destination keeps its old content on any failure before the rename. Tells
/// what is then known of the file written; none when it cannot be looked at again.
Result<std::optional<KnownFile>, ProjectStoreError> write_project_file(const std::filesystem::path& destination,
                                                                       const document::Scene& scene,
                                                                       const RetainedPackageFields& retained);

/// `Encode` unless the document text decodes again, `TooLarge` above the store's limit.
Result<void, ProjectStoreError> check_encoded_document(std::string_view text, const std::filesystem::path& path);

} // namespace corvane::project_store
