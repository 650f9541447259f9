#include "corvane_project_store/flows/known_file.hpp"

#include "corvane_base/blake3.hpp"
#include "corvane_project_store/atomic_store.hpp"

#include <sys/stat.h>

namespace corvane::project_store {

std::optional<FileStamp> stamp_of(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{
        .device = status.st_dev,
        .inode = status.st_ino,
        .size = static_cast<std::uint64_t>(status.st_size),
        .modified_seconds = status.st_mtim.tv_sec,
        .modified_nanoseconds = status.st_mtim.tv_nsec,
    };
}

std::optional<KnownFile> know_file(const std::filesystem::path& path, ByteSpan bytes, std::optional<FileStamp> stamp) {
    if (!stamp) return std::nullopt;
    return KnownFile{.path = path, .stamp = *stamp, .content_hash = blake3_hex(bytes)};
}

bool changed_on_disk(const KnownFile& known) {
    const std::optional<FileStamp> now = stamp_of(known.path);
    if (!now) return true;
    if (*now == known.stamp) return false;
    // The same bytes under a new stamp lose nothing when they are replaced.
    const auto bytes = read_project_bytes(known.path);
    return !bytes || blake3_hex(*bytes) != known.content_hash;
}

} // namespace corvane::project_store
