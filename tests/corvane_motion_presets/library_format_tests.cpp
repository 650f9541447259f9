#include "corvane_motion_presets/preset_library.hpp"
#include "preset_fixture.hpp"

#include <gtest/gtest.h>

namespace corvane::motion_presets {
namespace {

using namespace test;

std::string written(const MotionPresetLibrary& library) { return write_preset_library_json(library).value(); }

TEST(PresetLibraryFormat, WritesAnEmptyLibraryWithEveryMember) {
    EXPECT_EQ(written({}), "{\n  \"schema_version\": 1,\n  \"presets\": [],\n  \"easings\": []\n}");
}

TEST(PresetLibraryFormat, WritesAbsentClipValuesAsNullsInKeyOrder) {
    MotionPreset preset = preset_named("Fade In");
    preset.clips[0].tracks.clear();
    preset.clips[0].repeat.count = document::RepeatFinite{3};
    const std::string expected = R"({
  "schema_version": 1,
  "presets": [
    {
      "id": "12345678-9abc-4def-8000-000000000001",
      "name": "Fade In",
      "description": "",
      "tags": [],
      "favorite": false,
      "compatibility": "any",
      "clips": [
        {
          "name": "Fade",
          "phase": "in",
          "cohort_name": null,
          "anchor": "center",
          "motion_path": null,
          "start_offset_seconds": 0.0,
          "duration_seconds": 0.5,
          "repeat_period_seconds": null,
          "fill": {
            "before": false,
            "after": true
          },
          "repeat": {
            "count": {
              "finite": 3
            },
            "alternate": false
          },
          "tracks": []
        }
      ]
    }
  ],
  "easings": [
    {
      "name": "Soft",
      "segments": [
        "linear"
      ]
    }
  ]
})";
    EXPECT_EQ(written({.presets = {preset}, .easings = {{"Soft", {document::LinearEasing{}}}}}), expected);
}

TEST(PresetLibraryFormat, WritesRepeatCountsAndAFixedOrientationAsWords) {
    MotionPreset preset = preset_named("Path");
    preset.clips[0].repeat.count = document::RepeatInfinite{};
    preset.clips[0].motion_path = document::MotionPath{.orientation = document::FixedOrientation{}};
    const std::string text = written({.presets = {preset}});
    EXPECT_NE(text.find("\"count\": \"infinite\""), std::string::npos);
    EXPECT_NE(text.find("\"orientation\": {\n              \"mode\": \"fixed\"\n            },"), std::string::npos)
        << text;

    preset.clips[0].repeat.count = document::RepeatOnce{};
    EXPECT_NE(written({.presets = {preset}}).find("\"count\": \"once\""), std::string::npos);
}

TEST(PresetLibraryFormat, ReadsBackWhatItWrites) {
    MotionPreset preset = preset_named("Everything", 7);
    preset.description = "with \"quotes\" and é";
    preset.tags = {"Bounce", "soft"};
    preset.favorite = true;
    preset.compatibility = PresetCompatibility::Text;
    PresetClip& clip = preset.clips[0];
    clip.cohort_name = "Title";
    clip.anchor = document::ClipAnchor::BottomRight;
    clip.motion_path = document::MotionPath{.orientation = document::FollowOrientation{0.25f},
                                            .easing = document::CubicBezierEasing{0.1f, -0.5f, 0.3f, 1.7f}};
    clip.start_offset_seconds = 0.1;
    clip.repeat_period_seconds = 0.75;
    clip.fill = {.before = true, .after = false};
    clip.repeat = {.count = document::RepeatFinite{5}, .alternate = true};
    const MotionPresetLibrary library{
        .presets = {preset, preset_named("Second", 8)},
        .easings = {
            {"Staircase", {document::StepsEasing{4, document::StepPosition::Start}, document::LinearEasing{}}}}};

    const auto read = parse_preset_library(written(library));
    ASSERT_TRUE(read) << format_preset_library_error(read.error());
    EXPECT_EQ(*read, library);
}

TEST(PresetLibraryFormat, WritingFailsForANumberThatIsNotFinite) {
    MotionPreset preset = preset_named("Broken");
    preset.clips[0].duration_seconds = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(write_preset_library_json({.presets = {preset}}));
}

struct ReadCase {
    std::string_view label;
    std::string text;
    std::string expected; ///< "accepted", or the error's text; a trailing '*' matches any rest.
};

std::string outcome(const Result<MotionPresetLibrary, PresetLibraryError>& read) {
    return read ? "accepted" : format_preset_library_error(read.error());
}

TEST(PresetLibraryFormat, ReadsByItsRules) {
    const std::string preset = written({.presets = {preset_named("A")}});
    const std::string preset_body = preset.substr(0, preset.find(",\n  \"easings\"")) + "\n}";
    std::string with_unknown_keys = preset_body;
    with_unknown_keys.insert(with_unknown_keys.find("\"name\": \"Fade\""), "\"colour\": [1, 2],");
    with_unknown_keys.insert(with_unknown_keys.find("\"description\""), "\"author\": {\"x\": 1},");
    with_unknown_keys.insert(1, "\"generator\": \"elsewhere\",");
    std::string without_clip_options = preset_body;
    for (const std::string key :
         {"\"cohort_name\": null,", "\"motion_path\": null,", "\"repeat_period_seconds\": null,"}) {
        const auto at = without_clip_options.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        without_clip_options.erase(at, key.size());
    }
    std::string without_favorite = preset_body;
    without_favorite.erase(without_favorite.find("\"favorite\": false,"), 18);
    std::string twice = written({.presets = {preset_named("A"), preset_named("B")}});

    const ReadCase cases[] = {
        {"without easings", preset_body, "accepted"},
        {"with unknown keys", with_unknown_keys, "accepted"},
        {"without the optional clip keys", without_clip_options, "accepted"},
        {"without presets", R"({"schema_version": 1, "easings": []})",
         "preset library codec failed: missing field `presets`*"},
        {"without a preset key", without_favorite, "preset library codec failed: missing field `favorite`*"},
        {"with a wrong type", R"({"schema_version": "1", "presets": []})",
         "preset library codec failed: invalid type*"},
        {"with trailing text", R"({"schema_version": 1, "presets": []} x)", "preset library codec failed: *"},
        {"of another schema", R"({"schema_version": 2, "presets": []})", "unsupported preset library schema 2"},
        {"with a repeated id", twice, "duplicate preset identity 12345678-9abc-4def-8000-000000000001"},
        {"nested too deeply", std::string(200, '[') + std::string(200, ']'), "preset library codec failed: *"},
    };
    for (const ReadCase& read : cases) {
        const std::string found = outcome(parse_preset_library(read.text));
        if (read.expected.ends_with('*')) {
            EXPECT_TRUE(found.starts_with(read.expected.substr(0, read.expected.size() - 1)))
                << read.label << ": " << found;
        } else {
            EXPECT_EQ(found, read.expected) << read.label;
        }
    }
}

TEST(PresetLibraryFormat, RefusesAFileOverTheLimitBeforeDecodingIt) {
    // Valid JSON padded with white space, so that only the size can refuse it.
    std::string text = R"({"schema_version": 1, "presets": []})";
    text.resize(max_library_file_bytes, ' ');
    EXPECT_EQ(outcome(parse_preset_library(text)), "accepted");
    text.push_back(' ');
    EXPECT_EQ(outcome(parse_preset_library(text)), "preset library exceeds file bytes limit");
}

} // namespace
} // namespace corvane::motion_presets
