#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvane::shell {

/// Reads one environment variable; empty values count as unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
/// The process's own environment.
EnvironmentLookup process_environment();

/// Where one product keeps its per-user files: the XDG base folders, each with the product's folder in it.
struct UserFolders {
    std::filesystem::path configuration;
    std::filesystem::path data;
    std::filesystem::path state;
};

/// `folder_name` is "lumenfold", or "corvane" for the files of the earlier release. Without XDG variables the folders
/// lie under HOME as the XDG defaults say, and without HOME in the temporary folder.
UserFolders user_folders(std::string_view folder_name, const EnvironmentLookup& environment);
UserFolders current_user_folders();
UserFolders legacy_user_folders();

std::filesystem::path preferences_path(const UserFolders& folders);
/// Beside the preferences.
std::filesystem::path recent_projects_path(const UserFolders& folders);
std::filesystem::path motion_presets_path(const UserFolders& folders);
std::filesystem::path recovery_dir(const UserFolders& folders);

} // namespace corvane::shell
