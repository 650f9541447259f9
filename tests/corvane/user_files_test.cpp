#include "corvane/user_files/legacy_migration.hpp"
#include "corvane/user_files/preferences.hpp"
#include "corvane/user_files/user_folders.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

#include <map>

namespace corvane::shell {
namespace {

using editor_core::Language;
using editor_core::Theme;

EnvironmentLookup environment(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
}

TEST(UserFolders, FollowTheXdgVariablesThenHomeThenTheTemporaryFolder) {
    const UserFolders xdg = user_folders(
        "lumenfold",
        environment(
            {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/x"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}}));
    EXPECT_EQ(preferences_path(xdg), "/x/lumenfold/preferences.conf");
    EXPECT_EQ(recent_projects_path(xdg), "/x/lumenfold/recent-projects.json");
    EXPECT_EQ(motion_presets_path(xdg), "/d/lumenfold/motion-presets.json");
    EXPECT_EQ(recovery_dir(xdg), "/s/lumenfold/recovery");

    const UserFolders home = user_folders("corvane", environment({{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", ""}}));
    EXPECT_EQ(home.configuration, "/home/ada/.config/corvane");
    EXPECT_EQ(home.data, "/home/ada/.local/share/corvane");
    EXPECT_EQ(home.state, "/home/ada/.local/state/corvane");

    EXPECT_EQ(user_folders("lumenfold", environment({{"TMPDIR", "/scratch"}})).state, "/scratch/lumenfold");
    EXPECT_EQ(user_folders("lumenfold", environment({})).configuration, "/tmp/lumenfold");
}

class LegacyMigration : public ::testing::Test {
protected:
    UserFolders folders(std::string_view name) const {
        return user_folders(name, environment({{"HOME", scratch.path().string()}}));
    }

    test::ScratchFolder scratch;
    UserFolders legacy = folders("corvane");
    UserFolders current = folders("lumenfold");
};

TEST_F(LegacyMigration, CopiesWhatTheNewFoldersLackAndRenamesSnapshots) {
    scratch.write(".config/corvane/preferences.conf", "old preferences");
    scratch.write(".config/lumenfold/preferences.conf", "new preferences");
    scratch.write(".config/corvane/recent-projects.json", "recent");
    scratch.write(".local/share/corvane/motion-presets.json", "presets");
    scratch.write(".local/state/corvane/recovery/job.corvane-recovery", "snapshot");
    scratch.write(".local/state/corvane/recovery/notes.txt", "ignored");

    ASSERT_TRUE(legacy_migration(legacy, current));
    EXPECT_EQ(scratch.read(".config/lumenfold/preferences.conf"), "new preferences");
    EXPECT_EQ(scratch.read(".config/lumenfold/recent-projects.json"), "recent");
    EXPECT_EQ(scratch.read(".local/share/lumenfold/motion-presets.json"), "presets");
    EXPECT_EQ(scratch.read(".local/state/lumenfold/recovery/job.lumenfold-recovery"), "snapshot");
    EXPECT_FALSE(std::filesystem::exists(scratch / ".local/state/lumenfold/recovery/notes.txt"));
    EXPECT_EQ(scratch.read(".config/corvane/preferences.conf"), "old preferences");
}

TEST_F(LegacyMigration, ADiscardedSnapshotDoesNotComeBackAtTheNextStart) {
    scratch.write(".local/state/corvane/recovery/active-document.corvane-recovery", "snapshot");
    ASSERT_TRUE(legacy_migration(legacy, current));
    const auto migrated = scratch / ".local/state/lumenfold/recovery/active-document.lumenfold-recovery";
    ASSERT_TRUE(std::filesystem::remove(migrated));
    ASSERT_TRUE(legacy_migration(legacy, current));
    EXPECT_FALSE(std::filesystem::exists(migrated));
}

TEST_F(LegacyMigration, AFailureStopsTheStepsAndIsTriedAgainNextTime) {
    scratch.write(".config/corvane/preferences.conf", "old");
    scratch.write(".local/share/corvane/motion-presets.json", "presets");
    // A file where the new data folder should be makes the third step fail.
    scratch.write(".local/share/lumenfold", "in the way");
    EXPECT_FALSE(legacy_migration(legacy, current));
    EXPECT_EQ(scratch.read(".config/lumenfold/preferences.conf"), "old");
    EXPECT_FALSE(std::filesystem::exists(migration_mark_path(current)));

    std::filesystem::remove(scratch / ".local/share/lumenfold");
    ASSERT_TRUE(legacy_migration(legacy, current));
    EXPECT_EQ(scratch.read(".local/share/lumenfold/motion-presets.json"), "presets");
}

TEST(Preferences, ReadTheSettingsInAnyOrderAndSpacing) {
    const std::pair<std::string_view, Result<Preferences>> cases[] = {
        {"theme=light\nlanguage=de\nversion=1\n", Preferences{Theme::Light, Language::German}},
        {"version=+1\r\ntheme = light \r\nlanguage=fr", Preferences{Theme::Light, Language::French}},
        {"version=01\ntheme=dark\nlanguage=es\nnoise\nother=1\n", Preferences{Theme::Dark, Language::Spanish}},
        {"version=1\nTheme=light\nlanguage=en\n", fail("preferences file is invalid")},
        {"version=1\ntheme=light\ntheme=blue\nlanguage=en\n", fail("preferences file is invalid")},
        {"version=1\ntheme=light\n", fail("preferences file is invalid")},
        {"version=-1\ntheme=light\nlanguage=en\n", fail("preferences version is unsupported")},
        {"version=1.0\ntheme=light\nlanguage=en\n", fail("preferences version is unsupported")},
        {"version=2\ntheme=light\nlanguage=en\n", fail("preferences version is unsupported")},
        {"version=++1\ntheme=light\nlanguage=en\n", fail("preferences version is unsupported")},
        {"theme=light\nlanguage=en\n", fail("preferences version is unsupported")},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_preferences(text), expected) << text;
}

TEST(Preferences, AreWrittenExactlyAndReadBack) {
    test::ScratchFolder scratch;
    const auto path = scratch / "config/lumenfold/preferences.conf";
    ASSERT_TRUE(write_preferences(path, {Theme::Light, Language::French}));
    EXPECT_EQ(scratch.read("config/lumenfold/preferences.conf"), "version=1\ntheme=light\nlanguage=fr\n");
    EXPECT_EQ(read_preferences(path), (Preferences{Theme::Light, Language::French}));
    EXPECT_THAT(std::vector(std::filesystem::directory_iterator(path.parent_path()), {}), testing::ElementsAre(path));
}

TEST(Preferences, AFileOverFourKilobytesIsNotRead) {
    test::ScratchFolder scratch;
    std::string text = "version=1\ntheme=light\nlanguage=de\n#";
    text.resize(max_preferences_bytes, '#');
    EXPECT_EQ(read_preferences(scratch.write("exact", text)), (Preferences{Theme::Light, Language::German}));
    EXPECT_EQ(read_preferences(scratch.write("over", text + "#")), fail("preferences file is too large"));
    EXPECT_FALSE(read_preferences(scratch / "missing"));
    EXPECT_FALSE(read_preferences(scratch.write("bad", "version=1\ntheme=light\nlanguage=de\n\xff")));
}

} // namespace
} // namespace corvane::shell
