#include <gtest/gtest.h>

#include <algorithm>

#include "corvane_text_layout/fonts/font_matching.hpp"

namespace corvane::text_layout {
namespace {

using document::FontStyle;

TEST(FaceAdjustment, UsesVariationAxesBeforeSynthesis) {
    const FaceDescription variable{.weight = 400, .weight_axis = AxisRange{100, 600}, .italic_axis = AxisRange{0, 1}};
    const FaceDescription slanted{.slant_axis = AxisRange{-15, 0}};
    const FaceDescription fixed{};
    const auto adjusted = adjust_face(variable, {.weight = 500, .style = FontStyle::Italic});
    EXPECT_EQ(adjusted.weight_axis, 500);
    EXPECT_EQ(adjusted.italic_axis, 1);
    EXPECT_EQ(adjusted.embolden, 0);
    EXPECT_EQ(adjusted.skew, 0);

    // Beyond the end of its axis a face grows the rest synthetically.
    const auto heavier = adjust_face(variable, {.weight = 900});
    EXPECT_EQ(heavier.weight_axis, 600);
    EXPECT_GT(heavier.embolden, 0);
    EXPECT_LT(heavier.embolden, adjust_face(fixed, {.weight = 900}).embolden);

    EXPECT_EQ(adjust_face(slanted, {.style = FontStyle::Oblique}).slant_axis, -12);
    EXPECT_GT(adjust_face(fixed, {.style = FontStyle::Italic}).skew, 0);
    EXPECT_EQ(adjust_face(fixed, {.weight = 450}), FaceAdjustment{}) << "too close to regular to thicken";
    EXPECT_EQ(adjust_face({.style = FontStyle::Italic}, {.style = FontStyle::Italic}), FaceAdjustment{});
}

TEST(FaceMatching, LooksInTheDirectionOfTheRequestFirst) {
    const auto best = [](std::initializer_list<float> weights, FaceRequest request) {
        std::vector<FaceDescription> faces;
        for (const float weight : weights) faces.push_back({.weight = weight});
        return std::ranges::min_element(faces, {}, [&](const auto& face) { return match_distance(face, request); })
            ->weight;
    };
    EXPECT_EQ(best({300, 500, 900}, {.weight = 700}), 900);
    EXPECT_EQ(best({100, 400, 500}, {.weight = 300}), 100);
    EXPECT_EQ(best({300, 500}, {.weight = 400}), 500);
    EXPECT_EQ(best({300, 600}, {.weight = 400}), 300);

    const FaceDescription upright{};
    const FaceDescription italic{.style = FontStyle::Italic};
    EXPECT_LT(match_distance(italic, {.style = FontStyle::Italic}),
              match_distance(upright, {.style = FontStyle::Italic}));
    EXPECT_LT(match_distance(upright, {}), match_distance(italic, {}));
}

} // namespace
} // namespace corvane::text_layout
