#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/temporary_file.hpp"
#include "corvane_export/export_error.hpp"

#include <filesystem>

namespace corvane::exporting {

/// Writes a hidden file beside the destination, flushes it to storage and renames it over the destination: the
/// destination holds its old content or all of the new, and nothing else is left. The file is private to its owner.
ExportResult<void> publish_export_file(const std::filesystem::path& destination, ByteSpan bytes);

/// Creates `path`, which must not exist, writes all of `bytes` and flushes it to storage.
ExportResult<void> write_new_file_synced(const std::filesystem::path& path, ByteSpan bytes);

/// The folder that holds the destination: "." for a bare name.
std::filesystem::path destination_folder(const std::filesystem::path& destination);

/// Flushes a finished temporary file and renames it over the destination. `Write` names `written_as`.
ExportResult<void> publish_temporary_file(TemporaryFile& file, const std::filesystem::path& destination,
                                          const std::filesystem::path& written_as);

} // namespace corvane::exporting
