#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvane_text_motion/options.hpp"

namespace corvane::text_motion {
namespace {

using Kind = TextMotionError::Kind;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct OptionCase {
    const char* name;
    TextMotionOptions options;
    std::optional<Kind> refusal;
};

TEST(TextMotionOptions, TheFirstBrokenRuleIsTheError) {
    const OptionCase cases[] = {
        {"editor values", {}, std::nullopt},
        {"zeros and negative zeros",
         {.start_seconds = -0.0, .stagger_seconds = 0, .hold_seconds = -0.0, .distance = -0.0f},
         std::nullopt},
        {"appearance of another preset",
         {.preset = TextMotionPreset::WordRise, .appearance = TypeOnAppearance::FadeIn},
         Kind::AppearanceRequiresTypeOn},
        {"appearance of Type On", {.appearance = TypeOnAppearance::FadeIn}, std::nullopt},
        {"no duration", {.duration_seconds = 0}, Kind::InvalidTiming},
        {"negative start", {.start_seconds = -1}, Kind::InvalidTiming},
        {"endless hold", {.hold_seconds = std::numeric_limits<double>::infinity()}, Kind::InvalidTiming},
        {"unknown stagger before unknown distance",
         {.stagger_seconds = nan, .distance = std::numeric_limits<float>::quiet_NaN()},
         Kind::InvalidTiming},
        {"unknown distance", {.distance = std::numeric_limits<float>::quiet_NaN()}, Kind::InvalidDistance},
        {"negative distance", {.distance = -1}, Kind::InvalidDistance},
    };
    for (const auto& [name, options, refusal] : cases) {
        SCOPED_TRACE(name);
        const auto checked = check_text_motion_options(options);
        ASSERT_EQ(checked.has_value(), !refusal.has_value());
        if (refusal) {
            EXPECT_EQ(checked.error().kind, *refusal);
        }
    }
    const auto refused =
        check_text_motion_options({.preset = TextMotionPreset::WordRise, .appearance = TypeOnAppearance::Blur});
    EXPECT_EQ(refused.error().preset, TextMotionPreset::WordRise);
    EXPECT_EQ(refused.error().message, "letter appearance is only available for Type On");
}

TEST(TextMotionCatalogue, LabelsKeepTheirOwnSpelling) {
    EXPECT_EQ(text_motion_preset_label(TextMotionPreset::ShrinkToPoint), "Shrink to Point");
    EXPECT_EQ(text_motion_preset_label(TextMotionPreset::ReverseTypeOff), "Reverse Type-Off");
    EXPECT_EQ(identifier_of(TextMotionPreset::ReverseTypeOff), "ReverseTypeOff");
    EXPECT_EQ(text_motion_presets().size(), 54u);
}

} // namespace
} // namespace corvane::text_motion
