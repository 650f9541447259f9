#include <gtest/gtest.h>

#include "corvane_text_layout/grapheme_ranges.hpp"
#include "layout_fixture.hpp"

namespace corvane::text_layout {
namespace {

using test::cluster_texts;
using test::context_with;
using test::request;

constexpr std::string_view arabic_file = "NotoSansArabic-Regular.ttf";
constexpr std::string_view devanagari_file = "NotoSansDevanagari-Regular.ttf";

float width_of(TextLayoutContext& context, std::string_view text, TextLayoutRequest style = request()) {
    return layout_text(context, text, std::move(style))->width;
}

TEST(Shaping, KernsLatinPairs) {
    auto context = context_with({});
    const float apart = width_of(context, "A") + width_of(context, "V");
    EXPECT_LT(width_of(context, "AV"), apart - 0.5f);
    EXPECT_EQ(layout_text(context, "AV", request())->clusters[0].font->family(), "Roboto");
}

TEST(Shaping, SetsArabicRightToLeftInsideAnEnglishSentence) {
    auto context = context_with({arabic_file});
    const std::string text = "Say \u0645\u0631\u062d\u0628\u0627 now";
    const auto layout = layout_text(context, text, request());
    ASSERT_EQ(layout->lines.size(), 1u);
    EXPECT_FALSE(layout->lines[0].right_to_left);
    // The Arabic word reads from right to left, so its last letter comes first on screen.
    EXPECT_EQ(cluster_texts(*layout, text, layout->lines[0]),
              (std::vector<std::string>{"S", "a", "y", " ", "\u0627", "\u0628", "\u062d", "\u0631", "\u0645", " ", "n",
                                        "o", "w"}));
    const auto& first_arabic = layout->clusters[4];
    EXPECT_TRUE(first_arabic.right_to_left);
    EXPECT_EQ(first_arabic.font->family(), "Noto Sans Arabic");
    for (std::size_t index = 1; index < layout->clusters.size(); ++index) {
        EXPECT_GE(layout->clusters[index].x, layout->clusters[index - 1].x);
    }
    // Joined letters take other glyphs than the same letters standing alone.
    const auto alone = layout_text(context, "\u062d", request());
    const auto joined = layout_text(context, "\u0645\u0631\u062d\u0628\u0627", request());
    const auto middle =
        std::ranges::find_if(joined->clusters, [](const auto& cluster) { return cluster.text_start == 4; });
    EXPECT_NE(middle->glyphs.at(0).id, alone->clusters[0].glyphs.at(0).id);
}

TEST(Shaping, AnArabicParagraphStartsAtTheRightAndWrapsInReadingOrder) {
    auto context = context_with({arabic_file});
    const std::string text =
        "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a \u0627\u0644\u0639\u0627\u0644\u0645";
    const float whole = width_of(context, text);
    const auto wrapped = layout_text(context, text, request(20, whole * 0.6f));
    ASSERT_EQ(wrapped->lines.size(), 2u);
    for (const TextLine& line : wrapped->lines) {
        EXPECT_TRUE(line.right_to_left);
        EXPECT_LE(line.advance, whole * 0.6f);
        EXPECT_NEAR(line.offset + line.advance, whole * 0.6f, 0.01f) << "flush with the right edge";
    }
    EXPECT_EQ(wrapped->lines[0].text_start, 0u);
    EXPECT_EQ(wrapped->lines[1].text_start, wrapped->lines[0].text_end) << "after the space that hangs off line 0";
}

TEST(Shaping, PutsADevanagariVowelSignBeforeItsConsonant) {
    auto context = context_with({devanagari_file});
    const std::string text = "\u0939\u093f\u0928\u094d\u0926\u0940";
    const auto layout = layout_text(context, text, request());
    EXPECT_EQ(layout->clusters.size(), grapheme_ranges(text).size());
    const GlyphCluster& syllable = layout->clusters[0];
    EXPECT_EQ(syllable.font->family(), "Noto Sans Devanagari");
    ASSERT_EQ(syllable.text_end, 6u);
    ASSERT_GE(syllable.glyphs.size(), 2u);
    const auto consonant = layout_text(context, "\u0939", request())->clusters[0].glyphs.at(0);
    const auto leftmost = std::ranges::min_element(syllable.glyphs, {}, &PositionedGlyph::x);
    const auto letter = std::ranges::find(syllable.glyphs, consonant.id, &PositionedGlyph::id);
    ASSERT_NE(letter, syllable.glyphs.end());
    EXPECT_NE(leftmost->id, consonant.id);
    EXPECT_GT(letter->x, syllable.x + 1);
}

TEST(Shaping, KeepsACombiningAccentOnItsLetter) {
    auto context = context_with({});
    const std::string text = "e\u0301x";
    const auto layout = layout_text(context, text, request());
    ASSERT_EQ(layout->clusters.size(), 2u);
    const GlyphCluster& accented = layout->clusters[0];
    EXPECT_EQ(accented.text_end, 3u);
    EXPECT_EQ(layout->clusters[1].x, accented.x + accented.advance);
    for (const PositionedGlyph& glyph : accented.glyphs) {
        EXPECT_GE(glyph.x, accented.x - 1);
        EXPECT_LT(glyph.x, accented.x + accented.advance);
    }
    EXPECT_NEAR(accented.advance, width_of(context, "e"), 0.01f);
}

TEST(Shaping, FallsBackPerGraphemeAndShowsAMissingGlyphForWhatNoFontHas) {
    auto context = context_with({arabic_file, devanagari_file});
    const std::string text = "a\u0628\u0939\U0001F600";
    const auto layout = layout_text(context, text, request());
    ASSERT_EQ(layout->clusters.size(), 4u);
    std::vector<std::string> families;
    for (const auto& cluster : layout->clusters) families.push_back(cluster.font->family());
    EXPECT_EQ(families[0], "Roboto");
    EXPECT_NE(std::ranges::find(families, "Noto Sans Arabic"), families.end());
    EXPECT_NE(std::ranges::find(families, "Noto Sans Devanagari"), families.end());
    const auto missing =
        std::ranges::find_if(layout->clusters, [](const auto& cluster) { return cluster.text_start == 6; });
    EXPECT_EQ(missing->font->family(), "Roboto");
    EXPECT_EQ(missing->glyphs.at(0).id, 0u);
}

TEST(Graphemes, CountExtendedClusters) {
    EXPECT_EQ(grapheme_ranges("e\u0301x"), (std::vector<GraphemeRange>{{0, 3, 0}, {3, 4, 1}}));
    EXPECT_EQ(grapheme_ranges("\U0001F1EB\U0001F1F7"), (std::vector<GraphemeRange>{{0, 8, 0}}));
    EXPECT_TRUE(grapheme_ranges("").empty());
}

} // namespace
} // namespace corvane::text_layout
