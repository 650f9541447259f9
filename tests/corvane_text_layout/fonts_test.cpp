#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <future>
#include <limits>
#include <sys/stat.h>

#include "corvane_base/file.hpp"
#include "corvane_document/media/font_asset.hpp"
#include "corvane_text_layout/glyph_layout.hpp"
#include "layout_fixture.hpp"
#include "support/cff_test_font.hpp"
#include "support/scratch_folder.hpp"

namespace corvane::text_layout {
namespace {

using test::context_with;
using test::request;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

Rect outline_of_first(const TextLayout& layout) {
    return outline_of(std::span(layout.clusters).first(1)).bounds().value_or(Rect{});
}

TEST(FontStack, EndsWithTheDefaultFamily) {
    using Stack = std::vector<std::string>;
    EXPECT_EQ(font_stack_for_family("  ROBOTO \u00a0"), Stack{"Roboto"});
    EXPECT_EQ(font_stack_for_family(""), Stack{"Roboto"});
    EXPECT_EQ(font_stack_for_family(" Inter"), (Stack{"Inter", "Roboto"}));
}

TEST(LayoutRequest, ResolvesDefaultsAndClamps) {
    for (const float size : {0.0f, -3.0f, infinity, nan}) {
        EXPECT_EQ(resolve_request({.size = size}).size, 16) << size;
    }
    EXPECT_FLOAT_EQ(resolve_request({.size = 20, .line_height = 0}).line_height, 24);
    EXPECT_FLOAT_EQ(resolve_request({.size = 0, .line_height = 24}).line_height, 24);
    EXPECT_EQ(resolve_request({.weight = 0}).weight, 1);
    EXPECT_EQ(resolve_request({.weight = 1200}).weight, 1000);
    EXPECT_EQ(resolve_request({.letter_spacing = 20000}).letter_spacing, 10000);
    EXPECT_EQ(resolve_request({.letter_spacing = -20000}).letter_spacing, -10000);
    for (const float width : {0.0f, -5.0f, infinity}) EXPECT_EQ(resolve_request({.max_width = width}).max_width, 0);
}

TEST(FontMatching, PrefersTheFacesOfAFamilyAndBendsTheDefaultOneWhereItHasNone) {
    auto context = context_with({"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"});
    auto& fonts = context.fonts;
    const auto regular = fonts.match("noto sans arabic", {});
    const auto bold = fonts.match("Noto Sans Arabic", {.weight = 700});
    ASSERT_TRUE(regular && bold);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(bold->adjustment(), FaceAdjustment{});
    EXPECT_EQ(fonts.match("Noto Sans Arabic", {.weight = 600}), bold);
    EXPECT_FALSE(fonts.match("Inter", {}));

    // The embedded face has one weight and no italic, so both are made.
    const auto heavy = fonts.match("Roboto", {.weight = 700});
    EXPECT_GT(heavy->adjustment().embolden, 0);
    EXPECT_GT(fonts.match("Roboto", {.style = document::FontStyle::Italic})->adjustment().skew, 0);
    EXPECT_EQ(fonts.match("Roboto", {.weight = 700}), heavy) << "made once";
}

TEST(FontMatching, SynthesisedBoldIsWiderAndItalicLeans) {
    auto context = context_with({});
    auto style = request(40);
    const auto regular = layout_text(context, "Hill", style);
    const float regular_width = regular->width;
    const Rect regular_bounds = outline_of_first(*regular);
    style.weight = 700;
    const auto bold = layout_text(context, "Hill", style);
    EXPECT_GT(bold->width, regular_width + 1);
    style.weight = 400;
    style.style = document::FontStyle::Oblique;
    const auto leaning = layout_text(context, "Hill", style);
    const Rect leaning_bounds = outline_of_first(*leaning);
    EXPECT_GT(leaning_bounds.x1, regular_bounds.x1 + 3) << "the top of the H leans right";
}

TEST(GlyphOutlines, EveryOutlineFormatDrawsItsLettersWithTheirCountersAsHolesWoundAsTheEmbeddedFace) {
    const std::filesystem::path urw = "/usr/share/fonts/opentype/urw-base35";
    const auto in_memory = FontFile::from_bytes(SharedBytes::of_static(test::cff_test_font));
    const struct {
        std::optional<FontFile> file;
        std::string family;
    } faces[] = {
        {std::nullopt, "Roboto"},
        {FontFile::from_path(test::noto_folder / "NotoSerif-Regular.ttf"), "Noto Serif"},
        {in_memory, std::string(test::cff_test_family)},
        {FontFile::from_path(urw / "NimbusSans-Regular.otf"), "Nimbus Sans"},
        {FontFile::from_path(urw / "C059-Roman.otf"), "C059"},
    };
    std::optional<int> embedded_ring;
    for (const auto& face : faces) {
        SCOPED_TRACE(face.family);
        auto context = context_with({});
        if (face.file) {
            ASSERT_TRUE(context.fonts.register_file(*face.file));
        } else {
            ASSERT_EQ(face.family, "Roboto") << "the file is missing";
        }
        auto style = request(100);
        style.family = face.family;
        const auto letters = layout_text(context, "Oobdgpq", style);
        for (const auto& cluster : letters->clusters) {
            ASSERT_EQ(cluster.glyphs.size(), 1u);
            EXPECT_FALSE(cluster.font->glyph_outline(cluster.glyphs[0].id)->empty()) << cluster.text_start;
        }

        const auto ring = layout_text(context, "o", style);
        ASSERT_EQ(ring->clusters[0].font->family(), face.family);
        const BezierPath outline = outline_of(ring->clusters);
        const Rect box = outline.bounds().value_or(Rect{});
        const auto lines = outline.flattened(0.01);
        const int on_the_ring = winding_number(lines, {box.x0 + box.width() * 0.05, box.center().y});
        EXPECT_NE(on_the_ring, 0);
        EXPECT_EQ(winding_number(lines, box.center()), 0) << "the counter is a hole";
        if (!embedded_ring) embedded_ring = on_the_ring;
        EXPECT_EQ(on_the_ring, *embedded_ring) << "outer contours wind alike";
    }
}

TEST(FontCollection, TakesProjectFontsFromMemoryOnceUnderTheirDocumentedFamily) {
    auto context = context_with({});
    const auto bytes = read_file(test::noto_folder / "NotoSansDevanagari-Regular.ttf", 10'000'000);
    ASSERT_TRUE(bytes);
    const document::FontAsset asset{.id = 7, .family = "Brand Face", .bytes = SharedBytes::copy_of(*bytes)};
    const auto before = context.fonts.revision();
    context.fonts.register_fonts({&asset, 1});
    const auto after = context.fonts.revision();
    context.fonts.register_fonts({&asset, 1});
    EXPECT_GT(after, before);
    EXPECT_EQ(context.fonts.revision(), after);

    auto style = request();
    style.family = "Brand Face";
    const auto layout = layout_text(context, "\u0915a", style);
    EXPECT_EQ(layout->clusters[0].font->family(), "Noto Sans Devanagari");
    const auto names = context.fonts.family_names();
    EXPECT_NE(std::ranges::find(names, "Brand Face"), names.end());
    EXPECT_NE(std::ranges::find(names, "Roboto"), names.end());
}

TEST(FontCollection, FindsInstalledFontsOnlyWhenTheOthersFallShort) {
    auto context = new_text_layout_context(SystemFonts::Include);
    const auto latin = layout_text(context, "Latin", request());
    EXPECT_EQ(latin->clusters[0].font->family(), "Roboto");
    const auto arabic = layout_text(context, "\u0645\u0631\u062d", request());
    EXPECT_NE(arabic->clusters[0].font->family(), "Roboto");
    EXPECT_NE(arabic->clusters[0].glyphs.at(0).id, 0u);
    auto named = request();
    named.family = "noto sans devanagari";
    EXPECT_EQ(layout_text(context, "\u0915", named)->clusters[0].font->family(), "Noto Sans Devanagari");
}

TEST(FontCollection, RefusesFilesWithoutUsableFaces) {
    auto context = context_with({});
    const std::uint8_t junk[] = {0, 1, 0, 0, 0, 9, 1, 2, 3};
    EXPECT_FALSE(context.fonts.register_file(FontFile::from_bytes(SharedBytes::copy_of(junk))));
    const auto bytes = read_file(test::noto_folder / "NotoSansArabic-Regular.ttf", 10'000'000);
    const auto cut = ByteSpan(*bytes).first(bytes->size() / 2);
    EXPECT_FALSE(context.fonts.register_file(FontFile::from_bytes(SharedBytes::copy_of(cut))));
}

TEST(FontFile, ANamedPipeWhereAFontWasGivesNoFontAtOnce) {
    const corvane::test::ScratchFolder folder;
    const auto pipe = folder / "Left-Behind.ttf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto opening = std::async(std::launch::async, [&pipe] { return FontFile::from_path(pipe).has_value(); });
    if (opening.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "the pipe is waited on";
        // A writer that comes and goes ends each wait; the reader may open the pipe more than once.
        while (opening.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout)
            (void)File::open(pipe, O_WRONLY | O_NONBLOCK);
    }
    EXPECT_FALSE(opening.get());
}

} // namespace
} // namespace corvane::text_layout
