#include "corvane_project_store/recent/project_previews.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_project_store/project_file.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

namespace corvane::project_store {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view unnamed_file = "Lumenfold project";

std::string display_file_name(const fs::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "." || name == ".." || !utf8::is_valid(name)) return std::string(unnamed_file);
    return name;
}

Uuid fresh_preview_id() {
    thread_local IdSource ids;
    return ids.next_uuid();
}

} // namespace

std::optional<document::Project> PreviewCache::first_project(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        entries_.erase(path);
        return std::nullopt;
    }
    const Stamp stamp{static_cast<std::uint64_t>(status.st_size),
                      status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
    if (const auto known = entries_.find(path); known != entries_.end() && known->second.stamp == stamp) {
        return known->second.project;
    }
    std::optional<document::Project> project;
    if (auto opened = load_project_file(path); opened && !opened->file.scene.projects.empty()) {
        project = opened->file.scene.projects.begin()->second;
    }
    entries_[path] = {stamp, project};
    return project;
}

void PreviewCache::keep_only(const std::vector<RecentDocumentRecord>& records) {
    std::erase_if(entries_, [&](const auto& entry) {
        return std::ranges::none_of(records,
                                    [&](const RecentDocumentRecord& record) { return record.path == entry.first; });
    });
}

std::optional<ProjectPreview> read_project_file(const RecentDocumentRecord& record, std::size_t position,
                                                PreviewCache& cache) {
    auto project = cache.first_project(record.path);
    if (!project) return std::nullopt;
    return ProjectPreview{fmt::format("recent_{}", position), record.path, display_file_name(record.path),
                          std::move(*project), fresh_preview_id()};
}

std::vector<ProjectPreview> read_project_previews(const std::vector<RecentDocumentRecord>& records,
                                                  PreviewCache& cache) {
    // Each opened or saved file joins the list, and each one pushed off it would otherwise stay, with its payloads.
    cache.keep_only(records);
    std::vector<ProjectPreview> previews;
    for (std::size_t position = 0; position < records.size(); ++position) {
        if (auto preview = read_project_file(records[position], position, cache))
            previews.push_back(std::move(*preview));
    }
    return previews;
}

PreviewLoader::PreviewLoader()
    : worker_([requests = requests_, results = results_, stopping = stopping_] {
          PreviewCache cache;
          while (auto records = requests.receive()) {
              if (stopping->load()) return;
              // Only the newest of the requests that queued up meanwhile matters.
              while (auto newer = requests.try_receive()) records = std::move(newer);
              if (!results.send(read_project_previews(*records, cache))) return;
          }
      }) {}

PreviewLoader::~PreviewLoader() {
    stopping_->store(true);
    requests_.close();
    results_.close();
    worker_.join();
}

void PreviewLoader::request(std::vector<RecentDocumentRecord> records) { requests_.send(std::move(records)); }

std::optional<std::vector<ProjectPreview>> PreviewLoader::take_ready() {
    std::optional<std::vector<ProjectPreview>> newest;
    while (auto ready = results_.try_receive()) newest = std::move(ready);
    return newest;
}

} // namespace corvane::project_store
