#include <gtest/gtest.h>

#include <limits>

#include "corvane_text_layout/glyph_layout.hpp"
#include "layout_fixture.hpp"

namespace corvane::text_layout {
namespace {

using document::TextAlignment;
using document::TextSizing;
using test::context_with;
using test::request;

TEST(LineSetting, AlignsEachLineWithinTheWidth) {
    auto context = context_with({});
    const float word = layout_text(context, "Hi", request())->width;
    const std::pair<TextAlignment, float> cases[] = {{TextAlignment::Start, 0},
                                                     {TextAlignment::Center, (200 - word) / 2},
                                                     {TextAlignment::End, 200 - word},
                                                     {TextAlignment::Justified, 0}};
    for (const auto& [alignment, offset] : cases) {
        auto style = request(20, 200);
        style.alignment = alignment;
        EXPECT_FLOAT_EQ(layout_text(context, "Hi", style)->lines[0].offset, offset);
    }
    // Justified lines fill the width, except the last of a paragraph.
    auto justified = request(20, 120);
    justified.alignment = TextAlignment::Justified;
    const auto layout = layout_text(context, "one two three four five six", justified);
    ASSERT_GE(layout->lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout->lines[0].advance, 120);
    EXPECT_LT(layout->lines.back().advance, 120);
}

TEST(LineSetting, WrapsAtWordsAndCutsAWordWiderThanALine) {
    auto context = context_with({});
    const std::string text = "alpha beta\nbeta";
    const auto unwrapped = layout_text(context, text, request(20, std::numeric_limits<float>::infinity()));
    ASSERT_EQ(unwrapped->lines.size(), 2u);
    EXPECT_EQ(unwrapped->lines[1].text_start, 11u);

    const float alpha = layout_text(context, "alpha", request())->width;
    const auto wrapped = layout_text(context, text, request(20, alpha + 5));
    ASSERT_EQ(wrapped->lines.size(), 3u);
    EXPECT_EQ(test::cluster_texts(*wrapped, text, wrapped->lines[1]).front(), "b");
    EXPECT_TRUE(wrapped->lines[0].is_wrapped);
    EXPECT_FALSE(wrapped->lines[1].is_wrapped);
    EXPECT_FLOAT_EQ(wrapped->lines[2].top, 2 * 25.0f);
    EXPECT_FLOAT_EQ(wrapped->height, 3 * 25.0f);

    const auto cut = layout_text(context, "abcdefghijkl", request(20, 30));
    EXPECT_GT(cut->lines.size(), 2u);
    for (const TextLine& line : cut->lines) EXPECT_LE(line.advance, 30.01f);
}

TEST(LineSetting, SpacesEveryGraphemeAndLaysOutTheEmptyText) {
    auto context = context_with({});
    const float plain = layout_text(context, "e\u0301ab", request())->width;
    auto spaced = request();
    spaced.letter_spacing = 10;
    EXPECT_NEAR(layout_text(context, "e\u0301ab", spaced)->width, plain + 30, 0.01f);

    const auto empty = layout_text(context, "", request());
    ASSERT_EQ(empty->lines.size(), 1u);
    EXPECT_TRUE(empty->clusters.empty());
    EXPECT_FLOAT_EQ(empty->height, 25);
}

TEST(LayoutCache, GivesTheSameLayoutForTheSameTextUntilAFontArrives) {
    auto context = context_with({});
    const auto first = layout_text(context, "cached", request());
    EXPECT_EQ(layout_text(context, "cached", request()), first);
    EXPECT_NE(layout_text(context, "cached", request(21)), first);
    const auto file = FontFile::from_path(test::noto_folder / "NotoSansArabic-Regular.ttf");
    context.fonts.register_file(*file);
    EXPECT_NE(layout_text(context, "cached", request()), first);
}

TEST(GlyphLayout, SizesTheBoxAndDropsTheLinesBelowIt) {
    auto context = context_with({});
    document::TextEntity text{.content = "one\ntwo\nthree", .display_size = {0, 10}};
    text.style.font_size = 20;
    text.style.line_height = 25;
    EXPECT_FALSE(layout_text_glyphs(text, text.content, context));
    text.display_size = {500, 30};
    text.style.font_size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(layout_text_glyphs(text, text.content, context));
    text.style.font_size = 20;

    // The second line straddles the bottom and stays whole; the third starts below it.
    const auto fixed = layout_text_glyphs(text, text.content, context);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->clusters.size(), 8u);
    EXPECT_EQ(fixed->width, 500);

    text.sizing = TextSizing::AutoWidth;
    text.content = "a long line that would wrap";
    text.display_size = {50, 30};
    const auto wide = layout_text_glyphs(text, text.content, context);
    EXPECT_EQ(wide->layout->lines.size(), 1u);
    EXPECT_FLOAT_EQ(wide->width, wide->layout->width);

    text.sizing = TextSizing::FitContent;
    const auto empty = layout_text_glyphs(text, "", context);
    EXPECT_TRUE(empty->clusters.empty());
    EXPECT_EQ(empty->width, 1);
    EXPECT_EQ(empty->height, 25);
}

} // namespace
} // namespace corvane::text_layout
