#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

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

/// What a line's clusters show, and where: fonts by family, since every context loads its own.
void expect_same_lines(const TextLayout& got, const TextLayout& wanted, std::size_t lines) {
    ASSERT_GE(got.lines.size(), lines);
    ASSERT_GE(wanted.lines.size(), lines);
    for (std::size_t index = 0; index < lines; ++index) {
        const TextLine& line = got.lines[index];
        const TextLine& other = wanted.lines[index];
        EXPECT_EQ(std::tie(line.text_start, line.text_end, line.first_cluster, line.cluster_count, line.top,
                           line.baseline, line.offset, line.advance, line.right_to_left, line.is_wrapped),
                  std::tie(other.text_start, other.text_end, other.first_cluster, other.cluster_count, other.top,
                           other.baseline, other.offset, other.advance, other.right_to_left, other.is_wrapped))
            << "line " << index;
        const auto clusters = got.clusters_of(line);
        const auto others = wanted.clusters_of(other);
        ASSERT_EQ(clusters.size(), others.size()) << "line " << index;
        for (std::size_t each = 0; each < clusters.size(); ++each) {
            const GlyphCluster& cluster = clusters[each];
            const GlyphCluster& expected = others[each];
            EXPECT_EQ(cluster.font->family(), expected.font->family());
            EXPECT_EQ(std::tie(cluster.text_start, cluster.text_end, cluster.x, cluster.baseline, cluster.advance,
                               cluster.font_size, cluster.right_to_left, cluster.is_space, cluster.is_line_break),
                      std::tie(expected.text_start, expected.text_end, expected.x, expected.baseline, expected.advance,
                               expected.font_size, expected.right_to_left, expected.is_space, expected.is_line_break))
                << "line " << index << ", cluster " << each;
            ASSERT_EQ(cluster.glyphs.size(), expected.glyphs.size());
            for (std::size_t glyph = 0; glyph < cluster.glyphs.size(); ++glyph) {
                EXPECT_EQ(std::tie(cluster.glyphs[glyph].id, cluster.glyphs[glyph].x, cluster.glyphs[glyph].y),
                          std::tie(expected.glyphs[glyph].id, expected.glyphs[glyph].x, expected.glyphs[glyph].y));
            }
        }
    }
}

TEST(LineSetting, ALongTextSetsAsItsPartsAndTypingIntoItAsAFreshLayout) {
    const auto fonts = [] { return context_with({"NotoSansArabic-Regular.ttf", "NotoSansDevanagari-Regular.ttf"}); };
    const TextLayoutRequest wrapped = request(16, 300);
    // Ligatures, marks, right to left, tabs and every kind of line break, wrapped.
    std::string part;
    while (part.size() < 4000) {
        part +=
            "office affine caf\u00e9 e\u0301 \u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
            "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f\tend\r\nwords that wrap at the width of the box and go "
            "on\u0085"
            "a\u2028b\u2029\n";
    }
    auto whole = fonts();
    const auto alone = layout_text(whole, part, wrapped);
    auto pieced = fonts();
    std::string text = part + part + part;
    // The parts' last line is the empty one after their final break.
    expect_same_lines(*layout_text(pieced, text, wrapped), *alone, alone->lines.size() - 1);

    const std::size_t middle = text.find("wrap", part.size() + 100);
    for (const auto& [at, erased, typed] :
         std::vector<std::tuple<std::size_t, std::size_t, std::string>>{{middle, 0, "x"},
                                                                        {middle, 0, "\n"},
                                                                        {text.find('\r', middle), 1, ""},
                                                                        {middle - 20, 30, "\u0645"},
                                                                        {text.size() - 40, 1, ""}}) {
        text.replace(at, erased, typed);
        auto fresh = fonts();
        const auto typed_into = layout_text(pieced, text, wrapped);
        const auto afresh = layout_text(fresh, text, wrapped);
        SCOPED_TRACE(at);
        EXPECT_EQ(typed_into->lines.size(), afresh->lines.size());
        expect_same_lines(*typed_into, *afresh, afresh->lines.size());
        EXPECT_EQ(typed_into->width, afresh->width);
        EXPECT_EQ(typed_into->height, afresh->height);
    }
}

} // namespace
} // namespace corvane::text_layout
