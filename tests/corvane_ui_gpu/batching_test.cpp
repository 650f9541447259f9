#include "ui_drawing.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// What a batch list looks like: "0..3" for instances of the plain shape pipeline, "shadowed 3..4", "glyph 4..6",
/// "field 6..7" and "checker 7..8" for those of the others, "texture 2" for a texture instance.
std::vector<std::string> batch_outline(std::span<const DrawBatch> batches) {
    std::vector<std::string> outline;
    for (const DrawBatch& batch : batches) {
        if (const auto* sdf = std::get_if<SdfBatch>(&batch)) {
            const std::string prefix = sdf->variant == SdfVariant::Shadowed  ? "shadowed "
                                       : sdf->variant == SdfVariant::Glyph   ? "glyph "
                                       : sdf->variant == SdfVariant::Field   ? "field "
                                       : sdf->variant == SdfVariant::Checker ? "checker "
                                                                             : "";
            outline.push_back(prefix + std::to_string(sdf->start) + ".." + std::to_string(sdf->end));
        } else {
            outline.push_back("texture " + std::to_string(std::get<TextureBatch>(batch).instance));
        }
    }
    return outline;
}

ui::DrawList boxes(std::size_t count) {
    ui::DrawList list;
    for (std::size_t index = 0; index < count; ++index) list.push(box_at({0, 0, 4, 4}));
    return list;
}

class Batching : public UiDrawing {};

TEST_F(Batching, AnEmptyListDrawsNothingButStillSetsTheViewport) {
    prepare({}, 0, 0);
    EXPECT_THAT(renderer->draw_batches(), IsEmpty());
    EXPECT_THAT(renderer->frame_uniforms().viewport, ElementsAre(1, 1));
}

TEST_F(Batching, LayerBreaksAndTexturesEndBatches) {
    ui::DrawList layered = boxes(10);
    layered.layer_breaks = {3, 7};
    prepare(layered);
    EXPECT_THAT(batch_outline(renderer->draw_batches()), ElementsAre("0..3", "3..7", "7..10"));

    renderer->register_ui_texture(device, {4}, solid_texture({255, 0, 0, 255}).view());
    ui::DrawList mixed;
    mixed.push(box_at({0, 0, 4, 4}));
    mixed.push(texture_at({4}, {0, 0, 4, 4}));
    mixed.push(texture_at({4}, {0, 0, 4, 4}));
    mixed.push(box_at({0, 0, 4, 4}));
    prepare(mixed);
    EXPECT_THAT(batch_outline(renderer->draw_batches()), ElementsAre("0..1", "texture 0", "texture 1", "1..2"));
}

// Each run of instances goes to the build of the shader that has what it needs, and the picture is the same as
// one pipeline would draw: a shadow under its box, the text over both, a hue strip, and a checker of two colours.
TEST_F(Batching, ShadowsGlyphsFieldsAndCheckersGoToPipelinesOfTheirOwn) {
    ui::DrawList list;
    list.push(box_at({0, 0, 64, 64}, {0.2f, 0.2f, 0.2f, 1}));
    ui::ShapePrimitive lifted = box_at({16, 16, 48, 48});
    lifted.shadow = ui::Shadow{.color = {0, 0, 0, 0.8f}, .offset_x = 4, .offset_y = 4, .blur = 2};
    list.push(lifted);
    list.push(box_at({18, 18, 28, 28}, {1, 0, 0, 1}));
    list.push(text_at("Hi", {20, 30, 60, 50}));
    ui::ShapePrimitive hue = box_at({0, 0, 64, 4});
    hue.shape = ui::shape::HueStrip{};
    list.push(hue);
    // Cells of 8 pixels hold a finer checker of 12 by 12; a cell of 96 pixels shows one fine cell per 8.
    ui::ShapePrimitive checker = box_at({0, 48, 16, 64}, {0, 0, 0, 1});
    checker.shape = ui::shape::NestedChecker{.cell_size = 96, .origin = {0, 48}, .second = {1, 1, 1, 1}};
    list.push(checker);
    list.push(box_at({53, 53, 63, 63}, {0, 0, 1, 1}));
    prepare(list);
    EXPECT_THAT(batch_outline(renderer->draw_batches()),
                ElementsAre("0..1", "shadowed 1..2", "2..3", "glyph 3..5", "field 5..6", "checker 6..7", "7..8"));

    const test::Picture picture = draw(list, 64, 64);
    EXPECT_THAT(picture.at(50, 50), test::is_about({0, 0, 0, 255}, 60)) << "the shadow, past the box's corner";
    EXPECT_THAT(picture.at(23, 23), test::is_about({255, 0, 0, 255})) << "the small box over the lifted one";
    EXPECT_THAT(picture.at(58, 58), test::is_about({0, 0, 255, 255}));
    EXPECT_THAT(picture.at(0, 2), test::is_about({255, 0, 0, 255}, 24)) << "the hue strip starts at red";
    EXPECT_THAT(picture.at(32, 2), test::is_about({0, 255, 255, 255}, 24)) << "and is cyan halfway";
    // The weight of the second colour is 0.5 + 0.32 + 0.18 in the first fine cell, and 0.5 + 0.32 - 0.18 in the next.
    const auto lighter = [](float weight) {
        return static_cast<std::uint8_t>(std::lround(255 * std::pow(weight, 1 / 2.4f) * 1.055f - 0.055f * 255));
    };
    EXPECT_THAT(picture.at(4, 52), test::is_about({255, 255, 255, 255}, 3));
    EXPECT_THAT(picture.at(12, 52), test::is_about({lighter(0.64f), lighter(0.64f), lighter(0.64f), 255}, 3));
}

TEST_F(Batching, ATextureThatIsNotRegisteredFailsTheFrame) {
    prepare(boxes(2));
    ui::DrawList list = boxes(1);
    list.push(texture_at({7}, {0, 0, 4, 4}));
    const auto prepared = renderer->prepare_frame(device, list, 64, 64);
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error().message(), "UI texture 7 is not registered");
    EXPECT_EQ(prepared.error().debug_text(), "TextureNotRegistered(TextureId(7))");
    EXPECT_THAT(renderer->draw_batches(), IsEmpty());
    EXPECT_THAT(renderer->sdf_instances(), IsEmpty());
}

TEST_F(Batching, TheLatestRegistrationOfAnIdIsDrawnUntilItIsRemoved) {
    ui::DrawList list;
    list.push(texture_at({5}, {0, 0, 8, 8}));
    renderer->register_ui_texture(device, {5}, solid_texture({255, 0, 0, 255}).view());
    renderer->register_ui_texture(device, {5}, solid_texture({0, 0, 255, 255}).view());
    renderer->unregister_ui_texture({6});
    EXPECT_THAT(draw(list, 8, 8).at(4, 4), test::is_about({0, 0, 255, 255}));

    renderer->unregister_ui_texture({5});
    const auto prepared = renderer->prepare_frame(device, list, 8, 8);
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error().kind, UiRenderError::Kind::TextureNotRegistered);
}

TEST_F(Batching, InstanceBuffersGrowByPowersOfTwoAndNeverShrink) {
    EXPECT_EQ(renderer->sdf_capacity(), 256);
    prepare(boxes(257));
    EXPECT_EQ(renderer->sdf_capacity(), 512);
    // The grown buffer is bound: the last box is drawn.
    ui::DrawList list = boxes(300);
    std::get<ui::ShapePrimitive>(list.primitives.back()) = box_at({0, 0, 8, 8}, {0, 1, 0, 1});
    EXPECT_THAT(draw(list, 8, 8).at(4, 4), test::is_about({0, 255, 0, 255}));
    prepare(boxes(10));
    EXPECT_EQ(renderer->sdf_capacity(), 512);
    EXPECT_EQ(renderer->texture_capacity(), 64);
}

} // namespace
} // namespace corvane::ui_gpu
