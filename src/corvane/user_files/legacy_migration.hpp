#pragma once

#include "corvane/user_files/user_folders.hpp"
#include "corvane_base/result.hpp"

namespace corvane::shell {

/// Copies `from` to `to` unless something is at `to` already or `from` is not a regular file.
Result<> migrate_legacy_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// Takes over the preferences, recent projects, motion presets and recovery snapshots of the earlier release, without
/// changing them. Stops at the first error. Once every step has succeeded a mark is left in the state folder and
/// later starts copy nothing, so that a legacy snapshot the user has discarded does not come back.
Result<> legacy_migration(const UserFolders& legacy, const UserFolders& current);

/// The mark of a finished migration.
std::filesystem::path migration_mark_path(const UserFolders& current);

} // namespace corvane::shell
