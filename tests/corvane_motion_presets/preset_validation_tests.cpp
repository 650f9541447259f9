#include "corvane_motion_presets/preset_validation.hpp"
#include "preset_fixture.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace corvane::motion_presets {
namespace {

using namespace test;

struct PresetCase {
    std::string_view label;
    std::function<void(MotionPreset&)> change;
    std::string expected;
};

TEST(PresetValidation, ChecksAPresetInOrder) {
    const double infinity = std::numeric_limits<double>::infinity();
    const PresetCase cases[] = {
        {"as built", [](MotionPreset&) {}, "accepted"},
        {"a blank name", [](MotionPreset& p) { p.name = " \t\u3000"; }, "preset name is invalid"},
        {"a long name", [](MotionPreset& p) { p.name = std::string(4097, 'a'); }, "preset name is invalid"},
        {"a name of the longest length", [](MotionPreset& p) { p.name = " " + std::string(4095, 'a'); }, "accepted"},
        {"an empty description", [](MotionPreset& p) { p.description = ""; }, "accepted"},
        {"a long description", [](MotionPreset& p) { p.description = std::string(4097, 'd'); },
         "preset description is invalid"},
        {"no clips before a blank tag", [](MotionPreset& p) { p.clips.clear(), p.tags = {""}; },
         "a motion preset requires at least one clip"},
        {"too many clips", [](MotionPreset& p) { p.clips.resize(257, fade_clip()); },
         "preset library exceeds clips per preset limit"},
        {"a blank tag before a bad clip",
         [](MotionPreset& p) {
             p.tags = {"ok", " "}, p.clips[0].name = "";
         },
         "preset tag is invalid"},
        {"a blank clip name", [](MotionPreset& p) { p.clips[0].name = "\n"; }, "preset clip name is invalid"},
        {"a negative zero start", [](MotionPreset& p) { p.clips[0].start_offset_seconds = -0.0; }, "accepted"},
        {"a negative start", [](MotionPreset& p) { p.clips[0].start_offset_seconds = -0.01; },
         "preset timing is invalid"},
        {"an endless duration", [=](MotionPreset& p) { p.clips[0].duration_seconds = infinity; },
         "preset timing is invalid"},
        {"a zero duration", [](MotionPreset& p) { p.clips[0].duration_seconds = 0; }, "preset timing is invalid"},
        {"a zero repeat period", [](MotionPreset& p) { p.clips[0].repeat_period_seconds = 0.0; },
         "preset timing is invalid"},
        {"a keyframe past the end", [](MotionPreset& p) { p.clips[0].tracks[0].keyframes[1].position = 1.5f; },
         "preset track is invalid: keyframe 12345678-9abc-4def-8000-000000000066 position must be between zero and "
         "one"},
        {"a keyframe of another kind", [](MotionPreset& p) { p.clips[0].tracks[0].keyframes[0].value = true; },
         "preset track is invalid: keyframe 12345678-9abc-4def-8000-000000000065 value does not match its property"},
    };
    for (const PresetCase& check : cases) {
        MotionPreset preset = preset_named("Preset");
        check.change(preset);
        EXPECT_EQ(error_text(validate_motion_preset(preset)), check.expected) << check.label;
    }
}

TEST(PresetValidation, ChecksANamedEasing) {
    using document::CubicBezierEasing;
    const std::pair<NamedEasingPattern, std::string> cases[] = {
        {{"Soft", {CubicBezierEasing{0, -3, 1, 4}, document::LinearEasing{}}}, "accepted"},
        {{"  ", {}}, "preset easing name is invalid"},
        {{"Soft", {}}, "a named easing requires at least one segment"},
        {{"Soft", std::vector<document::Easing>(257, document::LinearEasing{})},
         "preset library exceeds easing segments limit"},
        {{"Soft", {CubicBezierEasing{1.5f, 0, 1, 1}}}, "named easing contains an invalid curve"},
        {{"Soft", {CubicBezierEasing{0, std::nanf(""), 1, 1}}}, "named easing contains an invalid curve"},
        {{"Soft", {document::StepsEasing{.count = 0}}}, "named easing contains an invalid curve"},
    };
    for (const auto& [easing, expected] : cases) EXPECT_EQ(error_text(validate_named_easing(easing)), expected);
}

TEST(PresetValidation, ChecksALibraryInOrder) {
    const NamedEasingPattern soft{"Soft", {document::LinearEasing{}}};
    const std::pair<MotionPresetLibrary, std::string> cases[] = {
        {{.presets = {preset_named("A", 1), preset_named("B", 2)}, .easings = {soft}}, "accepted"},
        {{.schema_version = 0, .presets = {preset_named("")}}, "unsupported preset library schema 0"},
        {{.presets = std::vector<MotionPreset>(2049, preset_named(""))}, "preset library exceeds presets limit"},
        {{.presets = {preset_named("A", 1), preset_named("", 1)}}, "preset name is invalid"},
        {{.presets = {preset_named("A", 1), preset_named("B", 1)}, .easings = {{"", {}}}},
         "duplicate preset identity 12345678-9abc-4def-8000-000000000001"},
        {{.easings = std::vector<NamedEasingPattern>(2049, {"", {}})}, "preset library exceeds named easings limit"},
        {{.easings = {soft, {"soft", {document::LinearEasing{}}}}}, "accepted"},
        {{.easings = {soft, soft}}, "duplicate named easing Soft"},
    };
    for (const auto& [library, expected] : cases) EXPECT_EQ(error_text(validate_preset_library(library)), expected);
}

} // namespace
} // namespace corvane::motion_presets
