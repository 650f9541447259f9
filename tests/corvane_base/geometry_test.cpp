#include "corvane_base/geometry/bezier_path.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace corvane {
namespace {

constexpr double pi = std::numbers::pi;

TEST(Affine, ComposesRightToLeftAndInverts) {
    const Affine transform = Affine::translate({10, 0}) * Affine::rotate(pi / 2) * Affine::scale(2, 3);
    EXPECT_LT(distance(transform * Point{1, 0}, {10, 2}), 1e-12);
    EXPECT_LT(distance(transform.inverse().value() * Point{10, 2}, {1, 0}), 1e-12);
    EXPECT_NEAR(transform.largest_scale(), 3, 1e-12);
    EXPECT_FALSE(Affine::scale(0, 1).is_invertible());
    EXPECT_FALSE(Affine::translate({std::nan(""), 0}).is_invertible());
}

TEST(BezierPath, BoundsFollowTheCurveNotItsHandles) {
    BezierPath arch;
    arch.move_to({0, 0});
    arch.curve_to({0, 100}, {100, 100}, {100, 0});
    EXPECT_EQ(arch.bounds(), (Rect{0, 0, 100, 75}));
    EXPECT_EQ(arch.control_bounds(), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(BezierPath().bounds(), std::nullopt);
}

TEST(BezierPath, MeasuresAndCutsByLengthAcrossSubpaths) {
    BezierPath path = BezierPath::rectangle({0, 0, 10, 10});
    path.append(BezierPath::ellipse({-100, -100, 100, 100}));
    EXPECT_NEAR(path.arc_length(), 40 + 200 * pi, 0.1);

    const BezierPath start = path.truncated(40 + 25 * pi);
    EXPECT_NEAR(start.arc_length(), 40 + 25 * pi, 1e-3);
    EXPECT_LT(distance(start.current_point(), Vec2::from_angle(pi / 4) * 100), 0.05);
    EXPECT_TRUE(path.truncated(0).empty());
}

TEST(BezierPath, FlattenedOutlineKnowsItsInside) {
    const auto pill = BezierPath::rounded_rectangle({0, 0, 100, 40}, 500).flattened(0.05);
    EXPECT_NE(winding_number(pill, {1, 20}), 0);
    EXPECT_EQ(winding_number(pill, {4, 4}), 0);
}

} // namespace
} // namespace corvane
