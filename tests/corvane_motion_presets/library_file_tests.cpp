#include "corvane_motion_presets/library_file.hpp"
#include "corvane_motion_presets/preset_capture.hpp"
#include "preset_fixture.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

namespace corvane::motion_presets {
namespace {

using namespace test;
using Strings = std::vector<std::string>;

TEST(PresetLibraryFile, ACapturedPresetSurvivesARestart) {
    const corvane::test::ScratchFolder folder;
    const auto path = folder / "data" / "motion-presets.json";
    LoadedPresetLibrary loaded = load_preset_library_file(path);
    EXPECT_EQ(loaded.library, MotionPresetLibrary{});
    EXPECT_FALSE(loaded.error);

    ASSERT_TRUE(save_preset_library_file(path, loaded.library));
    EXPECT_EQ(folder.read("data/motion-presets.json"),
              "{\n  \"schema_version\": 1,\n  \"presets\": [],\n  \"easings\": []\n}");

    ASSERT_TRUE(upsert_motion_preset(loaded.library.presets, preset_named("Captured")));
    ASSERT_TRUE(save_preset_library_file(path, loaded.library));
    const LoadedPresetLibrary restarted = load_preset_library_file(path);
    EXPECT_FALSE(restarted.error);
    EXPECT_EQ(restarted.library, loaded.library);
}

TEST(PresetLibraryFile, MovesAFailedFileAsideBeforeAnySaveCanReplaceIt) {
    const corvane::test::ScratchFolder folder;
    const auto path = folder.write("motion-presets.json", R"({"schema_version": 1, "presets": [)");
    const LoadedPresetLibrary loaded = load_preset_library_file(path);
    EXPECT_EQ(loaded.library, MotionPresetLibrary{});
    ASSERT_TRUE(loaded.error);
    EXPECT_TRUE(format_preset_library_error(*loaded.error).starts_with("preset library codec failed: "));
    EXPECT_EQ(loaded.moved_to, folder / "motion-presets.json.unreadable");
    EXPECT_EQ(folder.names(), Strings{"motion-presets.json.unreadable"});

    ASSERT_TRUE(save_preset_library_file(path, loaded.library));
    folder.write("motion-presets.json", R"({"schema_version": 9, "presets": []})");
    const LoadedPresetLibrary again = load_preset_library_file(path);
    EXPECT_EQ(format_preset_library_error(*again.error), "unsupported preset library schema 9");
    EXPECT_EQ(folder.names(), (Strings{"motion-presets.json.unreadable", "motion-presets.json.unreadable-2"}));
    EXPECT_EQ(folder.read("motion-presets.json.unreadable"), R"({"schema_version": 1, "presets": [)");
}

TEST(PresetLibraryFile, ReportsAFileThatCannotBeRead) {
    const corvane::test::ScratchFolder folder;
    const auto path = folder / "motion-presets.json";
    std::filesystem::create_directory(path);
    const LoadedPresetLibrary loaded = load_preset_library_file(path);
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(format_preset_library_error(*loaded.error), "preset library I/O failed: Is a directory");
    EXPECT_EQ(folder.names(), Strings{"motion-presets.json.unreadable"});
}

TEST(PresetLibraryFile, ASaveThatFailsLeavesThePreviousFile) {
    const corvane::test::ScratchFolder folder;
    const auto path = folder.write("motion-presets.json", "previous");
    EXPECT_EQ(error_text(save_preset_library_file(path, {.presets = {preset_named(" ")}})), "preset name is invalid");

    // The reader would refuse a file this large, so it must not replace a good one.
    MotionPreset large = preset_named("Large");
    document::PropertyTrack& track = large.clips[0].tracks[0];
    const document::Keyframe keyframe = track.keyframes[0];
    track.keyframes.assign(max_library_file_bytes / 200, keyframe);
    EXPECT_EQ(error_text(save_preset_library_file(path, {.presets = {large}})),
              "preset library exceeds file bytes limit");
    EXPECT_EQ(folder.read("motion-presets.json"), "previous");
}

} // namespace
} // namespace corvane::motion_presets
