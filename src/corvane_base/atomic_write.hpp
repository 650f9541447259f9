#pragma once

#include "corvane_base/file.hpp"

#include <string_view>

namespace corvane {

struct AtomicWriteError {
    /// Only after `SyncFolder` does the destination hold the new content.
    enum class Step { CreateTemporary, WriteTemporary, SyncTemporary, Replace, SyncFolder };

    Step step;
    std::error_code cause;
};

struct AtomicWriteOptions {
    std::string_view temporary_prefix = ".lumenfold-save-";
    std::string_view temporary_suffix = ".tmp";
    unsigned mode = 0600;
    /// Also makes the new folder entry durable.
    bool sync_folder = false;
};

/// Leaves `destination` with its old content or all of the new, and no temporary file either way.
Result<void, AtomicWriteError> write_file_atomically(const std::filesystem::path& destination, ByteSpan bytes,
                                                     const AtomicWriteOptions& options = {});

/// The folder that `path` lies in: "." for a bare file name.
std::filesystem::path containing_folder(const std::filesystem::path& path);

IoResult<> sync_folder(const std::filesystem::path& folder);

} // namespace corvane
