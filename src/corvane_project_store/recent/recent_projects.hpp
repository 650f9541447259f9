#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

// The project files saved or opened most recently, newest first, kept in `recent-projects.json` in the
// configuration folder.
namespace corvane::project_store {

inline constexpr std::size_t max_recent_documents = 12;
inline constexpr std::uint64_t max_recent_catalogue_bytes = 262'144;
inline constexpr std::string_view recent_catalogue_name = "recent-projects.json";

struct RecentDocumentRecord {
    std::filesystem::path path;
    std::uint64_t last_opened_unix_ms = 0;
    bool operator==(const RecentDocumentRecord&) const = default;
};

/// Receives a line for standard error, without its line break.
using ProblemReport = std::function<void(std::string_view line)>;
/// Writes to standard error.
void report_to_standard_error(std::string_view line);

/// The list of the catalogue in `config_folder`, or an empty one. Problems are reported, never returned: a missing
/// file silently, any other behind "recent project catalogue load failed: ".
std::vector<RecentDocumentRecord> load_recent_documents(const std::filesystem::path& config_folder,
                                                        const ProblemReport& report = report_to_standard_error);

/// Puts the canonical form of `path` at the head of the list at the time `now`, and rewrites the catalogue. A write
/// that fails is reported behind "recent project catalogue save failed: "; the list changes either way.
void record_recent_project(std::vector<RecentDocumentRecord>& list, const std::filesystem::path& config_folder,
                           const std::filesystem::path& path, std::chrono::system_clock::time_point now,
                           const ProblemReport& report = report_to_standard_error);

/// Whether two paths have the same components: repeated separators, "." and a trailing separator do not count.
bool is_same_path(const std::filesystem::path& a, const std::filesystem::path& b);
/// Keeps the first record of each path.
void dedupe_recent_documents(std::vector<RecentDocumentRecord>& list);
/// Keeps the records whose path names a regular file, following links.
void drop_missing_recent_documents(std::vector<RecentDocumentRecord>& list);

} // namespace corvane::project_store
