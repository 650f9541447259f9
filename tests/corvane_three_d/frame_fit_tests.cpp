#include "corvane_three_d/frame_fit.hpp"

#include <gtest/gtest.h>

namespace corvane::three_d {
namespace {

TEST(FrameFit, ScalesTheFrameUniformlyFromTheRastersCorner) {
    const FrameFit wide = fit_frame({200, 100}, {200, 200});
    EXPECT_DOUBLE_EQ(wide.width, 200);
    EXPECT_DOUBLE_EQ(wide.height, 100);
    const FrameFit tall = fit_frame({100, 100}, {300, 200});
    EXPECT_DOUBLE_EQ(tall.x, 0);
    EXPECT_DOUBLE_EQ(tall.y, 0);
    EXPECT_DOUBLE_EQ(tall.width, 200);
    EXPECT_DOUBLE_EQ(tall.height, 200);
}

} // namespace
} // namespace corvane::three_d
