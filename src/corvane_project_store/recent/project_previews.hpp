#pragma once

#include "corvane_base/channel.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_project_store/recent/recent_projects.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The hub's tiles of recent projects: the first project of each file that opens, under "recent_" and its place.
namespace corvane::project_store {

struct ProjectPreview {
    std::string id;
    std::filesystem::path path;
    std::string file_name; ///< The last component, or "Lumenfold project" where it is no UTF-8 name.
    document::Project project;
    Uuid preview_project_id; ///< Fresh at every build.
};

/// The first project of each file of the recent list, by path, size and modification time; a file that failed has
/// none. A file that has not changed since is not read again, and one that left the list is forgotten.
class PreviewCache {
public:
    /// The first project of the file at `path`, through the checks of the open flow; none when any fails.
    std::optional<document::Project> first_project(const std::filesystem::path& path);
    /// Forgets every file but these, so that the cache holds no more than the recent list does.
    void keep_only(const std::vector<RecentDocumentRecord>& records);
    std::size_t size() const { return entries_.size(); }

private:
    struct Stamp {
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::optional<document::Project> project;
    };
    std::map<std::filesystem::path, Entry> entries_;
};

/// The preview of the record at `position`, or none when its file does not open or has no project.
std::optional<ProjectPreview> read_project_file(const RecentDocumentRecord& record, std::size_t position,
                                                PreviewCache& cache);
/// The previews of the files that open, in the order of the list; their ids count every record.
std::vector<ProjectPreview> read_project_previews(const std::vector<RecentDocumentRecord>& records,
                                                  PreviewCache& cache);

/// Builds previews on a thread of its own, so that large files delay no frame. The latest request wins.
class PreviewLoader {
public:
    PreviewLoader();
    ~PreviewLoader();
    PreviewLoader(const PreviewLoader&) = delete;
    PreviewLoader& operator=(const PreviewLoader&) = delete;

    void request(std::vector<RecentDocumentRecord> records);
    /// The newest finished build, once.
    std::optional<std::vector<ProjectPreview>> take_ready();

private:
    Channel<std::vector<RecentDocumentRecord>> requests_;
    Channel<std::vector<ProjectPreview>> results_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::thread worker_;
};

} // namespace corvane::project_store
