#pragma once

#include "corvane_base/bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What this copy of the program last read from or wrote to the open document's file, so that a save can tell
// whether something else has changed that file since: another running copy, another program, or the user.
namespace corvane::project_store {

/// The file system's record of one version of a file. An atomic replacement gives a new inode, an edit in place a
/// new size or modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path` now; none when nothing is there or it cannot be looked at.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);

struct KnownFile {
    std::filesystem::path path;
    FileStamp stamp;
    /// BLAKE3 of the bytes, so that a file whose stamp changed but whose content did not (touched, or copied back)
    /// counts as unchanged.
    std::string content_hash;
};

/// What is known of the file at `path` holding `bytes` under `stamp`; none without a stamp. A file read is stamped
/// before it is read, so that a change while it is read only looks like one, which the content hash then settles.
std::optional<KnownFile> know_file(const std::filesystem::path& path, ByteSpan bytes, std::optional<FileStamp> stamp);

/// Whether the file at `known.path` is no longer what this copy knows of it: changed, replaced by another file, or
/// gone.
bool changed_on_disk(const KnownFile& known);

} // namespace corvane::project_store
