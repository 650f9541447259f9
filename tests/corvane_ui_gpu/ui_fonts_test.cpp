#include "corvane_base/embedded_files.hpp"
#include "corvane_ui_gpu/font/glyph_atlas.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

using ::testing::FloatEq;

class Fonts : public ::testing::Test {
protected:
    static ui::UiTextStyle style(float size, float line_height, std::string family = "ui") {
        return {.family = std::move(family), .size = size, .line_height = line_height};
    }

    ui::TextExtent measure(std::string_view text, const ui::UiTextStyle& in = style(14, 18)) const {
        return fonts.measure_ui_text(text, in);
    }

    UiFonts fonts = UiFonts::create().value();
};

TEST(FontCreation, RefusesBytesThatAreNoFont) {
    const std::array<std::uint8_t, 4> junk{0, 1, 0, 0};
    const auto fonts = UiFonts::create(junk, embedded_icon_font());
    ASSERT_FALSE(fonts);
    EXPECT_EQ(fonts.error().message(), "the UI font is not a valid OpenType font");
    EXPECT_EQ(fonts.error().debug_text(), "InvalidFont");
}

TEST_F(Fonts, TextIsMeasuredLineByLineWithoutWrapping) {
    const ui::TextExtent empty = measure("");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 18);
    EXPECT_EQ(empty.line_count, 1);

    const ui::TextExtent two_lines = measure("a\nbc");
    EXPECT_THAT(two_lines.width, FloatEq(measure("bc").width));
    EXPECT_EQ(two_lines.height, 36);
    EXPECT_EQ(two_lines.line_count, 2);

    const ui::TextExtent trailing = measure("a\n");
    EXPECT_THAT(trailing.width, FloatEq(measure("a").width));
    EXPECT_EQ(trailing.line_count, 2);

    EXPECT_GT(measure("   ").width, 2 * measure(" ").width * 0.99f);
    EXPECT_GT(measure("\t").width, 0);
}

TEST_F(Fonts, SizesBelowOneAreMeasuredAsOneButKeepTheirHeight) {
    const ui::TextExtent tiny = measure("Lumenfold", style(0.5f, 0));
    EXPECT_THAT(tiny.width, FloatEq(measure("Lumenfold", style(1, 0)).width));
    EXPECT_EQ(tiny.height, 0.5f);
}

TEST_F(Fonts, WidthsScaleWithTheSizeAndTheCacheKeepsThemApart) {
    const float small = measure("Timeline", style(10, 10)).width;
    const float large = measure("Timeline", style(20, 20)).width;
    EXPECT_THAT(large, FloatEq(2 * small));
    EXPECT_NE(measure("Timeline", style(10, 10, "icons")).width, small) << "the family is part of what is remembered";
}

TEST_F(Fonts, OnlyTheExactFamilyIconsPrefersTheIconFont) {
    constexpr char32_t icon = 0xe000;
    EXPECT_EQ(fonts.choose(U'a', true).slot, FontSlot::Icons);
    EXPECT_EQ(fonts.choose(U'a', false).slot, FontSlot::Text);
    EXPECT_FALSE(is_icon_family("Icons"));
    EXPECT_EQ(fonts.choose(icon, false).slot, FontSlot::Icons) << "the text font lacks it";
    EXPECT_EQ(fonts.choose(U'é', true).slot, FontSlot::Text) << "the icon font lacks it";
    EXPECT_EQ(fonts.choose(0x10ffff, false), (GlyphChoice{FontSlot::Text, 0}));
}

TEST_F(Fonts, KerningAppliesWithinTheTextFontOnly) {
    EXPECT_LT(measure("AV").width, measure("A").width + measure("V").width - 0.1f);
    const std::string with_icon = "A\xee\x80\x80"; // A, then U+E000 from the icon font
    EXPECT_THAT(measure(with_icon).width, FloatEq(measure("A").width + measure("\xee\x80\x80").width));
}

TEST_F(Fonts, ARasterSpansTheGlyphOnTheFortyEightPixelGrid) {
    const auto raster = fonts.rasterize(fonts.choose(U'H', false), glyph_atlas::raster_size);
    ASSERT_TRUE(raster);
    // Roboto's cap height is about 0.6 of its ascent-to-descent span.
    EXPECT_NEAR(raster->height, 0.6 * 48, 2);
    EXPECT_EQ(raster->coverage.size(), std::size_t{raster->width} * raster->height);
    const std::uint8_t middle_of_left_stem = raster->coverage[raster->height / 2 * raster->width + 1];
    EXPECT_GT(middle_of_left_stem, 200);
    EXPECT_FALSE(fonts.rasterize(fonts.choose(U' ', false), glyph_atlas::raster_size)) << "a space has no outline";
}

TEST(ShelfAllocator, FillsRowsAndReportsWhatDoesNotFit) {
    ShelfAllocator shelves;
    EXPECT_EQ(shelves.place(1000, 30).value(), (AtlasPlace{0, 0}));
    EXPECT_EQ(shelves.place(24, 10).value(), (AtlasPlace{1000, 0}));
    EXPECT_EQ(shelves.place(1, 20).value(), (AtlasPlace{0, 30})) << "a new shelf below the tallest of the last";
    const auto too_large = shelves.place(20, 1025);
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().message(), "glyph raster 20x1025 exceeds the atlas");
    EXPECT_EQ(too_large.error().debug_text(), "GlyphTooLarge { width: 20, height: 1025 }");
    const auto full = shelves.place(1024, 1000);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().message(), "the UI SDF glyph atlas is full");
    shelves.reset();
    EXPECT_EQ(shelves.place(1024, 1024).value(), (AtlasPlace{0, 0}));
}

TEST(SignedDistanceField, HasItsEdgeAtTheMiddleAndReachesEightTexels) {
    constexpr std::uint32_t side = 20;
    const Bytes coverage(side * side, 255);
    const Bytes field = signed_distance_field(coverage, side, side);
    constexpr std::uint32_t padded = side + 16;
    ASSERT_EQ(field.size(), padded * padded);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return field[y * padded + x]; };
    EXPECT_EQ(at(18, 18), 255) << "ten texels inside";
    EXPECT_EQ(at(8, 18), 143) << "the first texel inside: 0.5 + 1/16";
    EXPECT_EQ(at(7, 18), 112) << "the first texel outside: 0.5 - 1/16";
    EXPECT_EQ(at(0, 0), 0) << "farther out than the field reaches";
}

} // namespace
} // namespace corvane::ui_gpu
