#include "corvane/user_files/user_folders.hpp"

#include "corvane_base/environment.hpp"

namespace corvane::shell {
namespace {

std::filesystem::path temporary_folder(const EnvironmentLookup& environment) {
    if (auto folder = environment("TMPDIR")) return *folder;
    return "/tmp";
}

std::filesystem::path base_folder(const EnvironmentLookup& environment, const std::string& variable,
                                  const std::filesystem::path& below_home) {
    if (auto folder = environment(variable)) return *folder;
    if (auto home = environment("HOME")) return std::filesystem::path(*home) / below_home;
    return temporary_folder(environment);
}

} // namespace

EnvironmentLookup process_environment() {
    return [](const std::string& name) { return environment_variable(name); };
}

UserFolders user_folders(std::string_view folder_name, const EnvironmentLookup& environment) {
    return {
        .configuration = base_folder(environment, "XDG_CONFIG_HOME", ".config") / folder_name,
        .data = base_folder(environment, "XDG_DATA_HOME", ".local/share") / folder_name,
        .state = base_folder(environment, "XDG_STATE_HOME", ".local/state") / folder_name,
    };
}

UserFolders current_user_folders() { return user_folders("lumenfold", process_environment()); }
UserFolders legacy_user_folders() { return user_folders("corvane", process_environment()); }

std::filesystem::path preferences_path(const UserFolders& folders) {
    return folders.configuration / "preferences.conf";
}
std::filesystem::path recent_projects_path(const UserFolders& folders) {
    return preferences_path(folders).replace_filename("recent-projects.json");
}
std::filesystem::path motion_presets_path(const UserFolders& folders) { return folders.data / "motion-presets.json"; }
std::filesystem::path recovery_dir(const UserFolders& folders) { return folders.state / "recovery"; }

} // namespace corvane::shell
