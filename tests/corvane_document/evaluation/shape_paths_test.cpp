#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_document/evaluation/text_diff.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane::document {
namespace {

std::vector<KeptRange> kept_of(std::string_view from, std::string_view to) {
    return diff_transition_text(from, to).kept;
}

TEST(TextDiff, KeepsCommonEndsAndWords) {
    const TextTransitionDiff design = diff_transition_text("STATIC DESIGN", "MOTION DESIGN");
    EXPECT_EQ(design.kept, (std::vector<KeptRange>{{6, 13, 6, 13}}));
    EXPECT_EQ(design.old_middle, (TextByteRange{0, 6}));
    EXPECT_EQ(design.new_middle, (TextByteRange{0, 6}));

    const TextTransitionDiff repeated = diff_transition_text("aa", "aaa");
    EXPECT_EQ(repeated.kept, (std::vector<KeptRange>{{0, 1, 0, 1}, {1, 2, 2, 3}}));
    EXPECT_EQ(repeated.new_middle, (TextByteRange{1, 2}));

    // "green" moves to the front, "red" follows it, and "blue" leaves.
    EXPECT_EQ(kept_of("red blue green", "green red"), (std::vector<KeptRange>{{9, 14, 0, 5}, {0, 3, 6, 9}}));

    const TextTransitionDiff same = diff_transition_text("same", "same");
    EXPECT_EQ(same.kept, (std::vector<KeptRange>{{0, 4, 0, 4}}));
    EXPECT_EQ(same.old_middle, (TextByteRange{4, 4}));
    EXPECT_TRUE(kept_of("", "").empty());

    EXPECT_EQ(kept_of("héllo wörld", "héllo wörld!"), (std::vector<KeptRange>{{0, 13, 0, 13}}))
        << "offsets fall between graphemes";
}

TEST(TextDiff, SkipsWordsOfLongMiddles) {
    const std::string words(1024 * 1024 + 10, 'x');
    const std::string from = "a " + words + " z", to = "b " + std::string(" ") + words + " y";
    const auto kept = kept_of(from, to);
    ASSERT_EQ(kept.size(), 0) << "no common end, and the middles are too long to match words in";
    EXPECT_EQ(kept_of("<" + words + " end", ">" + words + " end").size(), 1);
}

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
