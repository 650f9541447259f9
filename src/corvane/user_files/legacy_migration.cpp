#include "corvane/user_files/legacy_migration.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"

#include <fcntl.h>

namespace corvane::shell {
namespace {

constexpr std::string_view legacy_recovery_ending = ".corvane-recovery";
constexpr std::string_view recovery_ending = ".lumenfold-recovery";

std::string describe(std::string_view action, const std::filesystem::path& path, const std::error_code& error) {
    return fmt::format("failed to {} '{}': {}", action, path.string(), error.message());
}

Result<> migrate_recovery_snapshots(const std::filesystem::path& legacy_folder,
                                    const std::filesystem::path& current_folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(legacy_folder, error);
    if (error == std::errc::no_such_file_or_directory) return {};
    if (error) return fail(describe("list", legacy_folder, error));
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!utf8::is_valid(name) || name.size() < legacy_recovery_ending.size() ||
            !name.ends_with(legacy_recovery_ending))
            continue;
        const std::string key = name.substr(0, name.size() - legacy_recovery_ending.size());
        CORVANE_TRY(migrate_legacy_file(entries->path(), current_folder / (key + std::string(recovery_ending))));
    }
    if (error) return fail(describe("list", legacy_folder, error));
    return {};
}

Result<> leave_mark(const std::filesystem::path& mark) {
    std::error_code error;
    std::filesystem::create_directories(mark.parent_path(), error);
    if (error) return fail(describe("create", mark.parent_path(), error));
    auto file = File::open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file) return fail(describe("create", mark, file.error()));
    return {};
}

} // namespace

Result<> migrate_legacy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    (void)std::filesystem::symlink_status(to, error);
    if (!error) return {};
    if (!std::filesystem::is_regular_file(from, error)) return {};
    if (to.has_parent_path()) {
        std::filesystem::create_directories(to.parent_path(), error);
        if (error) return fail(describe("create", to.parent_path(), error));
    }
    if (!std::filesystem::is_regular_file(from, error))
        return fail("the source path is neither a regular file nor a symlink to a regular file");
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return fail(fmt::format("failed to copy '{}' to '{}': {}", from.string(), to.string(), error.message()));
    return {};
}

std::filesystem::path migration_mark_path(const UserFolders& current) { return current.state / "legacy-migrated"; }

Result<> legacy_migration(const UserFolders& legacy, const UserFolders& current) {
    const std::filesystem::path mark = migration_mark_path(current);
    std::error_code error;
    if (std::filesystem::exists(mark, error)) return {};
    CORVANE_TRY(migrate_legacy_file(preferences_path(legacy), preferences_path(current)));
    CORVANE_TRY(migrate_legacy_file(recent_projects_path(legacy), recent_projects_path(current)));
    CORVANE_TRY(migrate_legacy_file(motion_presets_path(legacy), motion_presets_path(current)));
    CORVANE_TRY(migrate_recovery_snapshots(recovery_dir(legacy), recovery_dir(current)));
    return leave_mark(mark);
}

} // namespace corvane::shell
