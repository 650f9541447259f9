#include "corvane_editor/script_ui/script_runtime.hpp"

#include <sys/stat.h>

#include <set>

namespace corvane::editor {
namespace {

namespace fs = std::filesystem;

/// Where a folder really is, so that a link back up the tree is not walked again.
struct FolderIdentity {
    dev_t device;
    ino_t inode;

    auto operator<=>(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> identity_of(const fs::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return FolderIdentity{status.st_dev, status.st_ino};
}

/// The time of the entry itself, not of what a link points to.
std::optional<ScriptFileTime> modification_time(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return ScriptFileTime{status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

} // namespace

void scan_script_directory(const fs::path& directory, std::vector<ScriptFileStamp>& stamps) {
    std::set<FolderIdentity> visited;
    std::vector<fs::path> folders{directory};
    while (!folders.empty()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        const auto identity = identity_of(folder);
        if (!identity || !visited.insert(*identity).second) continue;

        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error) continue;
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            if (error) break;
            const fs::path path = folder / entries->path().filename();
            std::error_code status_error;
            if (fs::is_directory(path, status_error)) {
                folders.push_back(path);
                continue;
            }
            if (path.extension() != ".lua") continue;
            if (const auto modified = modification_time(path)) stamps.push_back({path, modified});
        }
    }
}

} // namespace corvane::editor
