#include "corvane/window/window_picture.hpp"
#include "support/gpu_test.hpp"

#include <gmock/gmock.h>

#include <set>

namespace corvane::shell {
namespace {

using ui::UiRect;

/// The cells that the damaged parts cover, as (column, row).
std::set<std::pair<std::uint32_t, std::uint32_t>> cells_in(std::span<const gpu::PixelRect> rects) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> cells;
    for (const gpu::PixelRect& rect : rects) {
        for (std::uint32_t y = rect.y; y < rect.y + rect.height; y += damage_cell_pixels)
            for (std::uint32_t x = rect.x; x < rect.x + rect.width; x += damage_cell_pixels)
                cells.insert({x / damage_cell_pixels, y / damage_cell_pixels});
    }
    return cells;
}

constexpr gpu::Extent picture_size{320, 160};

DamageGrid grid_of(std::vector<PaintedItem> items, std::uint64_t background = 1, gpu::Extent size = picture_size) {
    return damage_grid(items, size, 2, background);
}

using Cells = std::set<std::pair<std::uint32_t, std::uint32_t>>;

Cells block(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
    Cells cells;
    for (std::uint32_t x = x0; x <= x1; ++x)
        for (std::uint32_t y = y0; y <= y1; ++y) cells.insert({x, y});
    return cells;
}

TEST(PictureDamage, OnlyTheCellsWhereTheDrawingChangedAreDamaged) {
    // At scale 2 a cell is 16 logical pixels. Reaching a pixel past its edges, the card covers the cells 2 to 5
    // across and 0 to 2 down, the badge 4 to 6 across and 1 to 3 down.
    const PaintedItem backdrop{{0, 0, 160, 80}, 10};
    const PaintedItem card{{40, 8, 88, 40}, 11};
    const PaintedItem badge{{72, 32, 104, 56}, 12};
    const std::vector<PaintedItem> before{backdrop, card, badge};
    const DamageGrid grid = grid_of(before);
    const auto damaged = [&](const DamageGrid& after) { return cells_in(damaged_rects(grid, after, 64)); };

    EXPECT_TRUE(damaged(grid_of(before)).empty());
    PaintedItem moved = card;
    moved.bounds = {72, 8, 120, 40};
    EXPECT_EQ(damaged(grid_of({backdrop, moved, badge})), block(2, 7, 0, 2)) << "where it was and where it is";
    EXPECT_EQ(damaged(grid_of({backdrop, badge, card})), block(4, 5, 1, 2)) << "drawn in the other order";
    PaintedItem recoloured = badge;
    recoloured.hash = 13;
    EXPECT_EQ(damaged(grid_of({backdrop, card, recoloured})), block(4, 6, 1, 3));

    const Cells everything = cells_in(std::vector{gpu::PixelRect{0, 0, picture_size.width, picture_size.height}});
    EXPECT_EQ(damaged(grid_of(before, 2)), everything) << "another background";
    EXPECT_EQ(damaged(grid_of({backdrop, card, badge, {{NAN, 0, 1, 1}, 14}})), everything) << "bounds of no number";
    EXPECT_THAT(damaged_rects(grid, grid_of(before, 1, {330, 160}), 64),
                testing::ElementsAre(gpu::PixelRect{0, 0, 330, 160}))
        << "another size";
    EXPECT_TRUE(damaged(grid_of({backdrop, card, badge, {{10, 10, 5, 20}, 15}})).empty()) << "nothing is drawn";
}

TEST(PictureDamage, DamageIsJoinedIntoAFewRectanglesInsideThePicture) {
    // Two spots far apart, and a third in the last, partial row and column.
    const std::vector<PaintedItem> before{{{0, 0, 160, 80}, 1}};
    std::vector<PaintedItem> after = before;
    after.push_back({{4, 4, 8, 8}, 2});
    after.push_back({{100, 4, 104, 8}, 3});
    after.push_back({{156, 76, 158, 78}, 4});
    const gpu::Extent size{312, 152};
    const DamageGrid grid = grid_of(before, 1, size), changed = grid_of(after, 1, size);
    const auto three = damaged_rects(grid, changed, 8);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0], (gpu::PixelRect{0, 0, 32, 32}));
    EXPECT_EQ(three[2], (gpu::PixelRect{288, 128, 24, 24}));
    const auto two = damaged_rects(grid, changed, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(cells_in(two).size(), 7 + 1) << "the two closest spots share a rectangle";
    EXPECT_THAT(damaged_rects(grid, changed, 1), testing::ElementsAre(gpu::PixelRect{0, 0, 312, 152}));
}

TEST(PictureDamage, OnlyAFrameThatChangesLittleOfTheWindowIsDrawnInPart) {
    // A sixteenth of a 1600x800 window is 80,000 pixels.
    const auto update = [](std::vector<gpu::PixelRect> parts) {
        return PictureUpdate{.size = {1600, 800}, .parts = std::move(parts)};
    };
    EXPECT_TRUE(draws_in_part(update({{0, 0, 400, 200}}))) << "a sixteenth";
    EXPECT_TRUE(draws_in_part(update({{0, 0, 200, 200}, {800, 400, 200, 200}}))) << "two parts, a sixteenth together";
    EXPECT_FALSE(draws_in_part(update({{0, 0, 400, 201}}))) << "a row more";
    EXPECT_FALSE(draws_in_part(update({{0, 0, 200, 200}, {800, 400, 200, 201}}))) << "two parts, more together";
    EXPECT_FALSE(draws_in_part(update({{0, 0, 1600, 800}}))) << "the whole window";
}

/// The frames of a small window drawn whole, and drawn where they differ from the frame before.
class PartialRedraw : public test::GpuTest {
protected:
    static constexpr gpu::Extent size{192, 96};
    static constexpr float scale = 2;
    static constexpr gpu::ClearColor clear{0.02f, 0.02f, 0.03f, 1};
    static constexpr gpu::TextureFormat format = gpu::TextureFormat::Bgra8UnormSrgb;

    void SetUp() override {
        GpuTest::SetUp();
        auto created = ui_gpu::UiRenderer::create(device, format);
        ASSERT_TRUE(created) << created.error().message();
        renderer.emplace(std::move(*created));
    }

    PictureUpdate prepare(const ui::DrawList& list, const WindowPicture* last) {
        EXPECT_TRUE(renderer->prepare_frame(device, list, size.width / scale, size.height / scale));
        const auto content = [this](ui::TextureId) { return texture_content; };
        return plan_picture_update(last, *renderer, content, size, scale, clear, false);
    }

    std::vector<std::uint8_t> submit_and_read(gpu::CommandEncoder encoder, const gpu::Texture& target) {
        EXPECT_TRUE(device.submit(std::move(encoder)));
        return device.read_texture(target).value();
    }

    /// The list drawn where it differs from what `picture` shows, and copied onto the window's image.
    std::vector<std::uint8_t> update(WindowPicture& picture, const PictureUpdate& update) {
        gpu::CommandEncoder encoder = device.create_encoder("encoder");
        record_picture_update(encoder, picture, device, *renderer, update, format, image);
        return submit_and_read(std::move(encoder), image);
    }

    /// The list last prepared, drawn whole in one pass.
    std::vector<std::uint8_t> whole() {
        const gpu::Texture target = device.create_texture({.label = "whole", .size = size, .format = format});
        WindowPicture scratch;
        const PictureUpdate everything = prepare_again();
        gpu::CommandEncoder encoder = device.create_encoder("encoder");
        record_whole_picture(encoder, scratch, *renderer, everything, target.view());
        return submit_and_read(std::move(encoder), target);
    }

    PictureUpdate prepare_again() {
        const auto content = [this](ui::TextureId) { return texture_content; };
        return plan_picture_update(nullptr, *renderer, content, size, scale, clear, true);
    }

    std::optional<ui_gpu::UiRenderer> renderer;
    gpu::Texture image;
    std::uint64_t texture_content = 0;
};

/// A checker under a texture, and a shadowed card and a caption over both.
ui::DrawList panel_frame(float card_x, const std::string& caption, float checker_origin = 0) {
    ui::DrawList list;
    ui::ShapePrimitive checker{
        .shape =
            ui::shape::NestedChecker{.cell_size = 24, .origin = {checker_origin, 0}, .second = {0.2f, 0.2f, 0.25f, 1}},
        .rect = {0, 0, 96, 48},
        .clip = {0, 0, 96, 48},
        .fill = {0.1f, 0.1f, 0.12f, 1}};
    list.push(checker);
    list.push(ui::TexturePrimitive{.texture = {5}, .rect = {50, 4, 90, 44}, .clip = {50, 4, 90, 44}});
    ui::ShapePrimitive card{.shape = ui::shape::RoundedBox{.radii = ui::CornerRadii::all(4)},
                            .rect = {card_x, 10, card_x + 30, 30},
                            .clip = {0, 0, 96, 48},
                            .fill = {0.9f, 0.4f, 0.2f, 0.8f},
                            .border = ui::Border{.color = {1, 1, 1, 1}, .width = 1},
                            .shadow = ui::Shadow{.color = {0, 0, 0, 0.6f}, .offset_x = 1, .offset_y = 2, .blur = 3}};
    list.push(card);
    ui::UiTextStyle style;
    style.size = 9;
    style.line_height = 12;
    list.push(ui::TextPrimitive{.text = caption, .style = style, .rect = {4, 34, 60, 46}, .clip = {4, 34, 60, 46}});
    return list;
}

TEST_F(PartialRedraw, DrawsTheSamePixelsAsTheWholeFrame) {
    image = device.create_texture({.label = "window image", .size = size, .format = format});
    const gpu::Texture shown_texture = device.create_texture({.label = "shown", .size = {4, 4}, .format = format});
    const auto fill_texture = [&](std::uint8_t red) {
        const std::vector<std::array<std::uint8_t, 4>> texels(16, {red, 90, 40, 255});
        device.write_texture(shown_texture, gpu::bytes_of(texels));
    };
    fill_texture(200);
    renderer->register_ui_texture(device, {5}, shown_texture.view());
    WindowPicture picture;
    update(picture, prepare(panel_frame(6, "Layer 1"), nullptr));
    ASSERT_TRUE(picture.texture);
    ASSERT_TRUE(picture.under) << "the checker before the texture is kept apart";

    struct Step {
        const char* name;
        float card_x;
        const char* caption;
        bool texture_redrawn = false;
        float checker_origin = 0;
    };
    const Step steps[] = {
        {"the card moves", 12, "Layer 1"},
        {"the caption changes", 12, "Layer 2"},
        {"the texture is drawn anew", 12, "Layer 2", true},
        {"the card moves onto the texture", 40, "Layer 2"},
        {"the checker under everything moves", 40, "Layer 2", false, 30},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.texture_redrawn) {
            fill_texture(60);
            ++texture_content;
        }
        const PictureUpdate planned = prepare(panel_frame(step.card_x, step.caption, step.checker_origin), &picture);
        ASSERT_FALSE(planned.parts.empty());
        // The checker covers the picture: where it moves, all of it is drawn again.
        if (step.checker_origin == 0) {
            EXPECT_LT(cells_in(planned.parts).size(), planned.grid.cells.size()) << "only part of it is drawn";
            EXPECT_TRUE(planned.under_parts.empty()) << "and the layer under the texture is copied";
        } else {
            EXPECT_FALSE(planned.under_parts.empty());
        }
        const std::vector<std::uint8_t> partial = update(picture, planned);
        EXPECT_TRUE(partial == whole()) << "the same bytes as a frame drawn whole";
    }
    EXPECT_TRUE(prepare(panel_frame(40, "Layer 2", 30), &picture).parts.empty());
}

} // namespace
} // namespace corvane::shell
