#include "corvane_base/utf8.hpp"
#include "corvane_ui_gpu/instance_records.hpp"
#include "ui_drawing.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// `count` of the icon font's glyphs from `first` on, as one line of text.
std::string icons(const UiFonts& fonts, char32_t first, std::size_t count) {
    std::string text;
    for (char32_t character = first; text.size() < 3 * count; ++character) {
        if (fonts.choose(character, true).glyph != 0) utf8::append(text, character);
    }
    return text;
}

ui::TextPrimitive icon_text(std::string text, ui::Rgba color, std::string family = "icons") {
    ui::TextPrimitive primitive = text_at(std::move(text), {0, 0, 100000, 100}, 18);
    primitive.style.family = std::move(family);
    primitive.style.color = color;
    return primitive;
}

class TextGlyphs : public UiDrawing {
protected:
    ui::DrawList list_of(auto... primitives) {
        ui::DrawList list;
        (list.push(std::move(primitives)), ...);
        return list;
    }
};

TEST_F(TextGlyphs, OneEntryServesEverySizeAndFortyEightIsOneToOne) {
    prepare(list_of(text_at("H", {0, 0, 100, 100}, 12), text_at("H", {0, 0, 100, 100}, 48)));
    EXPECT_EQ(renderer->glyph_atlas().glyph_count(), 1);
    ASSERT_THAT(renderer->sdf_instances(), SizeIs(2));
    const Instance& small = renderer->sdf_instances()[0];
    const Instance& large = renderer->sdf_instances()[1];
    EXPECT_EQ(large.params[0], shader_kind::glyph);
    EXPECT_THAT(large.rect[2] - large.rect[0], FloatEq(4 * (small.rect[2] - small.rect[0])));
    const float atlas_width = (large.radii_or_uv[2] - large.radii_or_uv[0]) * glyph_atlas::size;
    EXPECT_THAT(large.rect[2] - large.rect[0], FloatEq(atlas_width));
}

TEST_F(TextGlyphs, SpacesAndHiddenTextMakeNoInstances) {
    ui::TextPrimitive outside = text_at("hidden", {0, 0, 100, 20});
    outside.clip = {200, 200, 300, 300};
    prepare(list_of(text_at("   ", {0, 0, 100, 20}), outside, text_at("", {0, 0, 100, 20})));
    EXPECT_THAT(renderer->sdf_instances(), IsEmpty());

    ui::TextPrimitive long_line = text_at(std::string(500, 'x'), {0, 0, 100000, 20});
    long_line.clip = {0, 0, 50, 20};
    prepare(list_of(long_line));
    EXPECT_LT(renderer->sdf_instances().size(), 20) << "glyphs beyond the clip are left out";
}

TEST_F(TextGlyphs, LightGreyIconsFadeToWhiteAtTheirFeet) {
    const ui::Rgba grey{0.8f, 0.8f, 0.8f, 0.5f};
    prepare(list_of(icon_text("\xee\x80\x80", grey), icon_text("H", grey, "ui"),
                    icon_text("\xee\x80\x80", {0.9f, 0.5f, 0.2f, 1})));
    ASSERT_THAT(renderer->sdf_instances(), SizeIs(3));
    const auto& faded = renderer->sdf_instances()[0];
    EXPECT_THAT(faded.border_color, ElementsAre(1, 1, 1, 0.5f));
    EXPECT_EQ(faded.fill, linear_color(grey));
    EXPECT_EQ(renderer->sdf_instances()[1].border_color, linear_color(grey));
    EXPECT_EQ(renderer->sdf_instances()[2].border_color, renderer->sdf_instances()[2].fill);
}

TEST_F(TextGlyphs, CentredLinesEachSitInTheMiddleOfTheirRect) {
    // A line's glyphs span from the first one's ink to the last one's; centred, the margins either side are equal
    // but for the ink's own side bearings, which are small beside the difference between the two lines.
    ui::TextPrimitive centred = text_at("W\nEEEE", {100, 0, 200, 40}, 12);
    centred.centred = true;
    prepare(list_of(centred, text_at("W", {100, 0, 200, 40}, 12)));
    const auto& glyphs = renderer->sdf_instances();
    ASSERT_THAT(glyphs, SizeIs(6));
    const float middle_w = (glyphs[0].rect[0] + glyphs[0].rect[2]) / 2;
    const float middle_e = (glyphs[1].rect[0] + glyphs[4].rect[2]) / 2;
    EXPECT_NEAR(middle_w, 150, 1);
    EXPECT_NEAR(middle_e, 150, 1);
    EXPECT_GT(glyphs[1].rect[1], glyphs[0].rect[1]) << "the second line below the first";
    EXPECT_LT(glyphs[5].rect[0], 102) << "without it the line starts at the left edge";
}

TEST_F(TextGlyphs, AFullAtlasIsResetOnceWithinAFrame) {
    prepare(list_of(icon_text(icons(renderer->fonts(), 0xe000, 200), ui::white)));
    const std::size_t first_frame = renderer->glyph_atlas().glyph_count();
    EXPECT_EQ(first_frame, 200);
    prepare(list_of(icon_text(icons(renderer->fonts(), 0xe400, 200), ui::white)));
    EXPECT_EQ(renderer->glyph_atlas().glyph_count(), 200) << "the second frame started over on an empty atlas";

    const auto overfull =
        renderer->prepare_frame(device, list_of(icon_text(icons(renderer->fonts(), 0xe000, 600), ui::white)), 64, 64);
    ASSERT_FALSE(overfull);
    EXPECT_EQ(overfull.error().kind, UiRenderError::Kind::GlyphAtlasFull);
    EXPECT_THAT(renderer->draw_batches(), IsEmpty());
}

// A text drawn again as it was keeps the glyphs it was set into, unless the atlas was reset meanwhile: then it is
// set again, here in the very frame whose other text filled the atlas, just as a renderer new to it sets it.
TEST_F(TextGlyphs, ATextDrawnAgainIsSetAgainOnlyAfterTheAtlasIsReset) {
    const std::string all = icons(renderer->fonts(), 0xe000, 350);
    // Icons take three bytes each.
    const ui::TextPrimitive kept = icon_text(all.substr(0, 300), ui::white);
    const ui::TextPrimitive first = icon_text(all.substr(300, 300), ui::white);
    ui::TextPrimitive second = icon_text(all.substr(600), ui::white);
    second.rect.y0 = second.clip.y0 = 40;
    prepare(list_of(kept, first));
    const std::vector<Instance> glyphs(renderer->sdf_instances().begin(), renderer->sdf_instances().end());
    prepare(list_of(kept, first));
    EXPECT_TRUE(std::ranges::equal(renderer->sdf_instances(), glyphs)) << "the same frame again";

    ASSERT_EQ(renderer->glyph_atlas().resets(), 0);
    // The text that fills the atlas comes first, so that the kept one is still to come when it is reset.
    prepare(list_of(second, kept));
    ASSERT_EQ(renderer->glyph_atlas().resets(), 1) << "the second text does not fit beside the first";
    auto fresh = UiRenderer::create(device, target_format).value();
    ASSERT_TRUE(fresh.prepare_frame(device, list_of(second, kept), 64, 64));
    EXPECT_TRUE(std::ranges::equal(renderer->sdf_instances(), fresh.sdf_instances()));
}

TEST_F(TextGlyphs, ChecksFollowThePixelGridAndLinesOfNoLengthAreDiscs) {
    ui::DrawList list;
    for (const float left : {0.0f, 6.0f}) {
        list.push(ui::ShapePrimitive{
            .shape = ui::shape::AlphaRamp{{1, 0, 0, 1}}, .rect = {left, 0, left + 6, 12}, .clip = {0, 0, 64, 64}});
    }
    ui::push_line_segment(list, {0, 0, 64, 64}, ui::white, {40, 20}, {40, 20}, 6);
    const test::Picture picture = draw(list, 64, 32);
    EXPECT_GT(picture.at(0, 3)[1], picture.at(6, 3)[1] + 10) << "the second swatch continues the first one's pattern";
    EXPECT_GT(picture.at(40, 20)[1], 250);
    EXPECT_LT(picture.at(40, 25)[1], 5);
    EXPECT_LT(picture.at(45, 20)[1], 5);
}

} // namespace
} // namespace corvane::ui_gpu
