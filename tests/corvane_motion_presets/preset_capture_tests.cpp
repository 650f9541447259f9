#include "corvane_motion_presets/preset_capture.hpp"
#include "preset_fixture.hpp"

#include <gtest/gtest.h>

namespace corvane::motion_presets {
namespace {

using namespace test;

TEST(PresetUpsert, ReplacesAPresetInItsPlaceOrAppends) {
    std::vector<MotionPreset> presets = {preset_named("A", 1), preset_named("B", 2), preset_named("C", 3)};
    ASSERT_TRUE(upsert_motion_preset(presets, preset_named("C again", 3)));
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[2].name, "C again");

    ASSERT_TRUE(upsert_motion_preset(presets, preset_named("D", 4)));
    ASSERT_EQ(presets.size(), 4u);
    EXPECT_EQ(presets[3].name, "D");
}

TEST(PresetUpsert, ReplacesButDoesNotAppendToAFullList) {
    std::vector<MotionPreset> presets;
    for (std::uint64_t id = 0; id < max_presets; ++id) presets.push_back(preset_named("P", id));
    EXPECT_EQ(error_text(upsert_motion_preset(presets, preset_named("New", max_presets))),
              "preset library exceeds presets limit");
    EXPECT_EQ(presets.size(), max_presets);

    ASSERT_TRUE(upsert_motion_preset(presets, preset_named("Replaced", 7)));
    EXPECT_EQ(presets[7].name, "Replaced");
    EXPECT_EQ(presets.size(), max_presets);
}

TEST(PresetUpsert, RefusesAnInvalidPresetBeforeLookingForItsId) {
    std::vector<MotionPreset> presets = {preset_named("A", 1)};
    const auto before = presets;
    MotionPreset empty = preset_named("A", 1);
    empty.clips.clear();
    EXPECT_EQ(error_text(upsert_motion_preset(presets, empty)), "a motion preset requires at least one clip");
    EXPECT_EQ(error_text(upsert_motion_preset(presets, preset_named("   ", 1))), "preset name is invalid");
    EXPECT_EQ(presets, before);
}

} // namespace
} // namespace corvane::motion_presets
