#include <gtest/gtest.h>

#include "corvane_text_motion/stable_ids.hpp"

namespace corvane::text_motion {
namespace {

TEST(StableIds, HashTheBytesOfTheirNameIntoAVersionFiveUuid) {
    EXPECT_EQ(stable_uuid_from_name("abc").to_string(), "e71fa219-0541-574b-b5b1-1f20464a2c03");
    EXPECT_EQ(stable_uuid_from_name("").to_string(), "cbf29ce4-8422-5325-8422-2325cbf29ce4");
}

TEST(StableIds, ThePrefixWritesTheOptionsInTheirShortestForm) {
    const Uuid source = *Uuid::parse("00000000-0000-4000-8000-000000000001");
    const TextMotionOptions options{
        .start_seconds = 0, .duration_seconds = 0.6, .stagger_seconds = 0.06, .hold_seconds = 1.0, .distance = 24.0f};
    const std::string prefix = text_motion_id_prefix(source, options);
    EXPECT_EQ(prefix, "corvane-text-motion-v2:00000000-0000-4000-8000-000000000001:TypeOn:Grapheme:Forward:Normal:"
                      "0:0.6:0.06:1:24");
    // A 32-bit distance is written in its own shortest form, and no value takes an exponent.
    const TextMotionOptions odd{.start_seconds = 1e21, .duration_seconds = 1e-7, .distance = 0.1f};
    EXPECT_TRUE(text_motion_id_prefix(source, odd).ends_with(":1000000000000000000000:0.0000001:0.06:1:0.1"));
    EXPECT_EQ(attempt_name(prefix, 0), prefix);
    EXPECT_EQ(attempt_name(prefix, 2), prefix + ":instance:2");
    EXPECT_EQ(clip_id_text(unit_name(prefix, 3), "in"), prefix + ":unit:3:clip:in");
    EXPECT_EQ(generated_keyframe_id("c", 1, 2).uuid, stable_uuid_from_name("c:track:1:key:2"));
    EXPECT_EQ(generated_effect_id("n", GeneratedEffect::ZoomBlur).uuid, stable_uuid_from_name("n:effect:zoom-blur"));
    EXPECT_EQ(generated_cohort_id("n").uuid, stable_uuid_from_name("n:cohort"));
}

} // namespace
} // namespace corvane::text_motion
