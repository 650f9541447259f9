#include <gtest/gtest.h>

#include "corvane_text_motion/unit_motion.hpp"

namespace corvane::text_motion {
namespace {

using document::TextRevealParameters;
using document::TextRevealStyle;

TEST(UnitMotion, ScattersEachUnitByAFixedJitter) {
    const TextRevealParameters scatter{.appearance = TextRevealStyle::Scatter, .distance = 10};
    const UnitMotion first = text_unit_motion_offset(scatter, 0, 4, 0.5f);
    // Unit 0: (12345 >> 8) & 255 is 48 and (97 >> 12) & 255 is 0.
    EXPECT_FLOAT_EQ(first.offset.x, 2.4f * 10 * (48 / 127.5f - 1) * 0.5f);
    EXPECT_FLOAT_EQ(first.offset.y, 2.0f * 10 * -1 * 0.5f);
    EXPECT_EQ(first.opacity, 0.5f);
    EXPECT_EQ(text_unit_motion_offset(scatter, 0, 4, 1).offset, (document::Position{0, 0}));
}

TEST(UnitMotion, ALoneUnitArcsStraightDownAndExplodesRightwards) {
    const UnitMotion arc = text_unit_motion_offset({.appearance = TextRevealStyle::Arc, .distance = 10}, 0, 1, 0.25f);
    EXPECT_FLOAT_EQ(arc.offset.x, 0);
    EXPECT_FLOAT_EQ(arc.offset.y, -7.5f);
    const UnitMotion explode =
        text_unit_motion_offset({.appearance = TextRevealStyle::Explode, .distance = 10}, 0, 1, 0);
    EXPECT_FLOAT_EQ(explode.offset.x, 2.5f * 10 * (0.5f * (48 / 127.5f - 1) + 0.7f));
    const UnitMotion smoke =
        text_unit_motion_offset({.appearance = TextRevealStyle::Smoke, .distance = 10, .blur_radius = 8}, 2, 5, 0.25f);
    EXPECT_FLOAT_EQ(smoke.blur, 6);
    EXPECT_FLOAT_EQ(smoke.offset.y, -1.8f * 10 * 0.75f);
}

TEST(UnitMotion, TheLastUnitStartsFirstInReverseAndAZeroDurationActsAsAStep) {
    const TextRevealParameters forward{.unit_duration = 1, .stagger = 1};
    TextRevealParameters reverse = forward;
    reverse.reverse = true;
    // Three units span 3 s; a third of the way in, the first has finished.
    EXPECT_FLOAT_EQ(unit_reveal_progress(1 / 3.0f, forward, 0, 3), 1);
    EXPECT_FLOAT_EQ(unit_reveal_progress(1 / 3.0f, forward, 2, 3), 0);
    EXPECT_FLOAT_EQ(unit_reveal_progress(1 / 3.0f, reverse, 2, 3), 1);
    EXPECT_FLOAT_EQ(unit_reveal_progress(1 / 3.0f, reverse, 0, 3), 0);

    const TextRevealParameters instant{.unit_duration = 0, .stagger = 1};
    EXPECT_EQ(unit_reveal_progress(0.6f, instant, 1, 3), 1);
    EXPECT_EQ(unit_reveal_progress(0.4f, instant, 1, 3), 0);

    const document::TextRevealState exiting{.progress = 1, .parameters = {.exit = true, .unit_duration = 1}};
    EXPECT_FALSE(eased_unit_progress(exiting, 0, 1));
    const document::TextRevealState halfway{.progress = 0.5f, .parameters = {.unit_duration = 1}};
    EXPECT_FLOAT_EQ(*eased_unit_progress(halfway, 0, 1), 0.5f);
}

} // namespace
} // namespace corvane::text_motion
