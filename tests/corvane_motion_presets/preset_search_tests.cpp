#include "corvane_motion_presets/preset_search.hpp"
#include "preset_fixture.hpp"

#include <gtest/gtest.h>

namespace corvane::motion_presets {
namespace {

using namespace test;

std::vector<std::string> found_names(std::span<const MotionPreset> presets, std::string_view query) {
    std::vector<std::string> names;
    for (const MotionPreset* preset : search_motion_presets(presets, query)) names.push_back(preset->name);
    return names;
}

TEST(PresetSearch, KeepsPresetsThatHoldEveryWord) {
    std::vector<MotionPreset> presets = {preset_named("Fade In Up", 1), preset_named("Pop", 2), preset_named("Fade", 3),
                                         preset_named("Drop", 4), preset_named("Élan", 5)};
    presets[1].description = "fades in softly";
    presets[2].description = "gently";
    presets[2].tags = {"soft"};
    presets[3].tags = {"heavy", "Bounce"};

    using Names = std::vector<std::string>;
    EXPECT_EQ(found_names(presets, "FADE in"), (Names{"Fade In Up", "Pop"}));
    EXPECT_EQ(found_names(presets, " bounce\u3000"), (Names{"Drop"}));
    EXPECT_EQ(found_names(presets, "ÉLAN"), (Names{"Élan"}));
    EXPECT_EQ(found_names(presets, "fade zoom"), Names{});
    EXPECT_EQ(found_names({}, ""), Names{});
}

TEST(PresetSearch, OrdersFavouritesThenNamesThenIds) {
    std::vector<MotionPreset> presets = {preset_named("alpha", 9), preset_named("Arc", 2), preset_named("Alpha", 3),
                                         preset_named("Zoom", 4), preset_named("Alp", 5)};
    presets[3].favorite = true;
    presets[1].id.high = 0; // the smallest first byte
    const auto found = search_motion_presets(presets, " \t");
    ASSERT_EQ(found.size(), presets.size());
    EXPECT_EQ(found[0], &presets[3]);
    EXPECT_EQ(found[1], &presets[4]);
    EXPECT_EQ(found[2], &presets[2]); // "alpha" twice: the smaller id first
    EXPECT_EQ(found[3], &presets[0]);
    EXPECT_EQ(found[4], &presets[1]);
}

TEST(PresetSearch, KeepsTheListOrderOfEqualPresets) {
    const std::vector<MotionPreset> presets = {preset_named("Same", 1), preset_named("Same", 1)};
    const auto found = search_motion_presets(presets, "");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &presets[0]);
    EXPECT_EQ(found[1], &presets[1]);
}

} // namespace
} // namespace corvane::motion_presets
