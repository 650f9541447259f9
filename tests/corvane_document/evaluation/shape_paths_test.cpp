#include "corvane_document/evaluation/shape_paths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane::document {
namespace {

TEST(ShapePaths, TurnsArcsIntoSegments) {
    const auto nodes_of = [](ArcGeometry arc) { return arc_geometry_to_path(arc).subpaths.at(0).nodes; };
    EXPECT_EQ(nodes_of({{0, 0}, {100, 100}, 0, 90, 0}).size(), 3) << "start, one segment, centre";
    EXPECT_EQ(nodes_of({{0, 0}, {100, 100}, 0, 90.01f, 0}).size(), 4);
    EXPECT_EQ(nodes_of({{0, 0}, {100, 100}, 0, 360, 0}).size(), 5) << "four segments and no centre";
    EXPECT_EQ(nodes_of({{0, 0}, {100, 100}, 0, 360, 0.5f}).size(), 10) << "eight segments and two straight joins";

    const auto quarter = nodes_of({{0, 0}, {100, 100}, 0, 90, 0});
    const float k = 4.0f / 3 * std::tan(std::numbers::pi_v<float> / 8);
    EXPECT_EQ(quarter[0].position, (Position{100, 0}));
    EXPECT_NEAR(quarter[0].out_handle->y, 100 * k, 1e-3);
    EXPECT_NEAR(quarter[1].position.y, 100, 1e-3);
    EXPECT_NEAR(quarter[1].in_handle->x, 100 * k, 1e-3);
    EXPECT_EQ(quarter[2].position, (Position{0, 0}));
    EXPECT_TRUE(arc_geometry_to_path({{0, 0}, {100, 100}, 0, 90, 0}).subpaths[0].closed);

    const auto backwards = nodes_of({{0, 0}, {10, 10}, 0, -180, 0});
    EXPECT_EQ(backwards.size(), 4);
    EXPECT_LT(backwards[1].position.y, 0) << "a negative sweep turns the other way";
}

TEST(ShapePaths, TurnsStarsIntoPoints) {
    const auto star = star_geometry_to_path({{0, 0}, 100, 50, 5, 0}).subpaths.at(0);
    ASSERT_EQ(star.nodes.size(), 10);
    EXPECT_EQ(star.nodes[0].position, (Position{100, 0}));
    const float angle = std::numbers::pi_v<float> / 5;
    EXPECT_NEAR(star.nodes[1].position.x, 50 * std::cos(angle), 1e-4);
    EXPECT_NEAR(star.nodes[1].position.y, 50 * std::sin(angle), 1e-4);
    EXPECT_TRUE(star.closed);
    EXPECT_TRUE(star_geometry_to_path({{0, 0}, 100, 50, 0, 0}).subpaths.at(0).nodes.empty());
}

} // namespace
} // namespace corvane::document
