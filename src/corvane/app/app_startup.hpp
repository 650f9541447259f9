#pragma once

#include "corvane/app/app.hpp"

namespace corvane::shell {

/// Where start-up looks for the user's files: this release's folders and the earlier release's.
struct StartupFolders {
    UserFolders current = current_user_folders();
    UserFolders legacy = legacy_user_folders();
};

/// Builds the record before any window exists: migrates the earlier release's files, loads the scripts, reads the
/// preferences and the user's files, and opens the hub. Every failure is handled inside, most by a line on
/// standard error.
App build_app_state(std::optional<window::EventPoster> proxy, std::optional<std::filesystem::path> start_path,
                    const StartupFolders& folders = {}, editor::EditorEnvironment environment = {});

/// Installs the user's motion-preset library. A file that fails is reported, moved aside so that the next save
/// cannot replace it, and the editor keeps its empty library.
void load_motion_preset_library(editor::EditorApplication& editor, const std::filesystem::path& path);

/// Sorted by their lower-case forms, keeping the first of names that differ only in ASCII case.
std::vector<std::string> sorted_font_families(std::vector<std::string> names);

} // namespace corvane::shell
