#include "corvane_intent/intent.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::intent {
namespace {

using document::CubicBezierEasing, document::StepsEasing, document::StepPosition;

TEST(KeyframeEasing, AcceptsOnlyWhatTheUserMayPutOnAKeyframe) {
    EXPECT_TRUE(is_valid_easing(document::LinearEasing{}));
    EXPECT_TRUE(is_valid_easing(CubicBezierEasing{0, -4, 1, 4}));
    EXPECT_FALSE(is_valid_easing(CubicBezierEasing{1.5f, 0, 0, 0}));
    EXPECT_FALSE(is_valid_easing(CubicBezierEasing{0, 0, 1, NAN}));
    EXPECT_FALSE(is_valid_easing(CubicBezierEasing{0, -INFINITY, 1, 0}));
    EXPECT_TRUE(is_valid_easing(StepsEasing{1024, StepPosition::Start}));
    EXPECT_FALSE(is_valid_easing(StepsEasing{0, StepPosition::End}));
    EXPECT_FALSE(is_valid_easing(StepsEasing{1025, StepPosition::End}));
}

TEST(ModeGate, HoldsThePenToEditModeAlone) {
    EXPECT_EQ(mode_gate(SetTool{.tool = editor_core::Tool::Pen}), ModeGate::Edit);
    EXPECT_EQ(mode_gate(SetTool{.tool = editor_core::Tool::Hand}), ModeGate::Always);
}

} // namespace
} // namespace corvane::intent
