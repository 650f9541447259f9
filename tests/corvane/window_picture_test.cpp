#include "corvane/window/backdrop_blur.hpp"
#include "corvane/window/frame_rendering.hpp"
#include "corvane/window/window_picture.hpp"
#include "support/gpu_test.hpp"

#include <gmock/gmock.h>

#include <map>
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

TEST(PictureDamage, APartDrawsTheRunsOfInstancesThatReachIt) {
    // At scale 2 the part of 64 by 32 pixels at (64, 0) is the logical pixels 32 to 64 across and 0 to 16 down.
    const std::vector<PaintedItem> items{
        {{0, 0, 160, 80}, 1, 0, 0},    // the backdrop reaches everything
        {{34, 2, 40, 8}, 2, 0, 1},     // inside the part
        {{100, 40, 110, 50}, 3, 0, 2}, // far from it
        {{62, 10, 70, 14}, 4, 0, 3},   // over its right edge
        {{10, 4, 31.6f, 8}, 5, 1, 7},  // less than a pixel short of it, which rasterisation may reach
        {{10, 4, 30, 8}, 6, 1, 8},     // two pixels short of it
        {{NAN, 0, 1, 1}, 7, 2, 0},     // of no number: everywhere
        {{40, 2, 30, 8}, 8, 2, 1},     // empty
    };
    const std::vector<ui_gpu::InstanceRun> runs = instances_within(items, picture_size, 2, {64, 0, 64, 32});
    EXPECT_THAT(runs, testing::ElementsAre(ui_gpu::InstanceRun{0, 0, 2}, ui_gpu::InstanceRun{0, 3, 4},
                                           ui_gpu::InstanceRun{1, 7, 8}, ui_gpu::InstanceRun{2, 0, 1}));
    EXPECT_THAT(
        instances_within(items, picture_size, 2, {0, 0, 320, 160}),
        testing::ElementsAre(ui_gpu::InstanceRun{0, 0, 4}, ui_gpu::InstanceRun{1, 7, 9}, ui_gpu::InstanceRun{2, 0, 1}))
        << "the whole picture";
}

TEST(PictureDamage, AnImageOfAnotherSizeOrGlyphAtlasIsDrawnWhole) {
    const PictureUpdate update{.size = picture_size, .grid = grid_of({{{0, 0, 20, 20}, 1}}), .atlas_resets = 2};
    const std::vector whole{gpu::PixelRect{0, 0, picture_size.width, picture_size.height}};
    const ShownPicture same{.grid = update.grid, .atlas_resets = 2};
    EXPECT_TRUE(parts_to_draw(&same, update).empty());
    EXPECT_EQ(parts_to_draw(nullptr, update), whole) << "nothing known of the image";
    ShownPicture reset = same;
    reset.atlas_resets = 1;
    EXPECT_EQ(parts_to_draw(&reset, update), whole) << "glyphs drawn from an atlas since reset";
    const ShownPicture larger{.grid = grid_of({{{0, 0, 20, 20}, 1}}, 1, {330, 160}), .atlas_resets = 2};
    EXPECT_EQ(parts_to_draw(&larger, update), whole) << "another size";
}

/// Frames of a small window drawn into a few images in turn, each where it differs from what that image held, and
/// each frame drawn whole to compare.
class PartialRedraw : public test::GpuTest {
protected:
    // Twice the frame's drawing across and down, so that the cells of its right and lower halves never change.
    static constexpr gpu::Extent size{384, 192};
    static constexpr float scale = 2;
    static constexpr gpu::ClearColor clear{0.02f, 0.02f, 0.03f, 1};
    static constexpr gpu::TextureFormat format = gpu::TextureFormat::Bgra8UnormSrgb;

    void SetUp() override {
        GpuTest::SetUp();
        auto created = ui_gpu::UiRenderer::create(device, format);
        ASSERT_TRUE(created) << created.error().message();
        renderer.emplace(std::move(*created));
    }

    PictureUpdate prepare(const ui::DrawList& list) {
        EXPECT_TRUE(renderer->prepare_frame(device, list, size.width / scale, size.height / scale, scale));
        const auto content = [this](ui::TextureId id) {
            const auto found = written.find(id.value);
            return found == written.end() ? TextureState{texture_content} : TextureState{0, found->second};
        };
        return plan_picture_update(*renderer, content, size, scale, clear);
    }

    /// Draws the update into `image` where it differs from `held`, which then describes it.
    std::vector<std::uint8_t> draw(const gpu::Texture& image, std::optional<ShownPicture>& held,
                                   const PictureUpdate& update, std::span<const gpu::PixelRect> parts) {
        gpu::CommandEncoder encoder = device.create_encoder("encoder");
        held = record_picture(encoder, *renderer, update, parts, image.view());
        EXPECT_TRUE(device.submit(std::move(encoder)));
        return device.read_texture(image).value();
    }

    /// The list last prepared, drawn whole.
    std::vector<std::uint8_t> whole(const PictureUpdate& update) {
        const gpu::Texture target = device.create_texture({.label = "whole", .size = size, .format = format});
        std::optional<ShownPicture> scratch;
        return draw(target, scratch, update, parts_to_draw(nullptr, update));
    }

    std::optional<ui_gpu::UiRenderer> renderer;
    std::uint64_t texture_content = 0;
    /// The textures whose writes are known by part.
    std::map<std::uint64_t, std::shared_ptr<const renderer_gpu::TexelVersions>> written;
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
    const gpu::Texture shown_texture = device.create_texture({.label = "shown", .size = {4, 4}, .format = format});
    const auto fill_texture = [&](std::uint8_t red) {
        const std::vector<std::array<std::uint8_t, 4>> texels(16, {red, 90, 40, 255});
        device.write_texture(shown_texture, gpu::bytes_of(texels));
    };
    fill_texture(200);
    renderer->register_ui_texture(device, {5}, shown_texture.view());
    // Three images, as a window has, each holding the frame it was given last.
    std::vector<gpu::Texture> images;
    std::vector<std::optional<ShownPicture>> held(3);
    for (int image = 0; image < 3; ++image)
        images.push_back(device.create_texture({.label = "window image", .size = size, .format = format}));

    struct Step {
        const char* name;
        float card_x;
        const char* caption;
        bool texture_redrawn = false;
        float checker_origin = 0;
    };
    const Step steps[] = {
        {"the first frame", 6, "Layer 1"},
        {"the second image's first frame", 6, "Layer 1"},
        {"the third image's first frame", 9, "Layer 1"},
        {"the card moves", 12, "Layer 1"},
        {"the caption changes", 12, "Layer 2"},
        {"the texture is drawn anew", 12, "Layer 2", true},
        {"the card moves onto the texture", 40, "Layer 2"},
        {"the card stays", 40, "Layer 2"},
        {"the checker under everything moves", 40, "Layer 2", false, 30},
    };
    for (std::size_t frame = 0; frame < std::size(steps); ++frame) {
        const Step& step = steps[frame];
        SCOPED_TRACE(step.name);
        if (step.texture_redrawn) {
            fill_texture(60);
            ++texture_content;
        }
        const PictureUpdate update = prepare(panel_frame(step.card_x, step.caption, step.checker_origin));
        const std::size_t image = frame % images.size();
        const std::vector<gpu::PixelRect> parts = parts_to_draw(held[image] ? &*held[image] : nullptr, update);
        if (frame >= images.size()) {
            EXPECT_FALSE(parts.empty());
            EXPECT_LT(cells_in(parts).size(), update.grid.cells.size()) << "only part of it is drawn";
        }
        const std::vector<std::uint8_t> drawn = draw(images[image], held[image], update, parts);
        EXPECT_TRUE(drawn == whole(update)) << "the same bytes as a frame drawn whole";
    }
    const PictureUpdate again = prepare(panel_frame(40, "Layer 2", 30));
    EXPECT_TRUE(parts_to_draw(&*held[(std::size(steps) - 1) % images.size()], again).empty());
}

// A texture written in part, as a tile is when a layer moves on it, is drawn again only where that part shows,
// enlarged, reduced or cut by its texture coordinates, and the window still shows what a whole frame draws.
TEST_F(PartialRedraw, ATextureWrittenInPartIsDrawnAgainOnlyWhereThatPartShows) {
    constexpr std::uint32_t width = 256, height = 128;
    const gpu::Texture texture = device.create_texture({.label = "tile", .size = {width, height}});
    std::vector<std::array<std::uint8_t, 4>> texels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            texels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 2), 90, 255});
    device.write_texture(texture, gpu::bytes_of(texels));
    renderer->register_ui_texture(device, {7}, texture.view());
    auto versions = std::make_shared<renderer_gpu::TexelVersions>(width, height, 1);
    written[7] = versions;
    // The texels from 64 to 192 across and 32 to 96 down, twice as large on the left and half as large on the right.
    ui::DrawList list;
    const UiRect uv{64.0f / width, 32.0f / height, 192.0f / width, 96.0f / height};
    list.push(ui::TexturePrimitive{.texture = {7}, .rect = {0, 6, 128, 70}, .clip = {0, 6, 128, 70}, .uv = uv});
    list.push(ui::TexturePrimitive{.texture = {7}, .rect = {140, 10, 172, 26}, .clip = {140, 10, 172, 26}, .uv = uv});

    const gpu::Texture image = device.create_texture({.label = "window image", .size = size, .format = format});
    std::optional<ShownPicture> held;
    draw(image, held, prepare(list), parts_to_draw(nullptr, prepare(list)));
    struct Write {
        const char* name;
        std::uint32_t x, y, w, h;
        bool shows;
    };
    const Write writes[] = {
        // Its cell starts at the texel 96, which the last pixels of the second cell across filter in.
        {"a patch in the middle", 96, 60, 8, 6, true},
        {"a patch across the edge of what shows", 186, 90, 14, 10, true},
        {"a patch that never shows", 0, 0, 16, 16, false},
    };
    std::uint64_t count = 1;
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        const std::vector<std::array<std::uint8_t, 4>> patch(std::size_t{write.w} * write.h, {250, 20, 200, 255});
        device.write_texture(texture, gpu::bytes_of(patch),
                             {.x = write.x, .y = write.y, .size = gpu::Extent{write.w, write.h}});
        versions = std::make_shared<renderer_gpu::TexelVersions>(*versions);
        versions->mark(write.x, write.y, write.x + write.w, write.y + write.h, ++count);
        written[7] = versions;
        const PictureUpdate update = prepare(list);
        const std::vector<gpu::PixelRect> parts = parts_to_draw(&*held, update);
        EXPECT_EQ(parts.empty(), !write.shows);
        // Drawn whole, the texture covers about half of the cells.
        EXPECT_LT(cells_in(parts).size(), update.grid.cells.size() / 3) << "only where the patch shows";
        const std::vector<std::uint8_t> drawn = draw(image, held, update, parts);
        EXPECT_TRUE(drawn == whole(update)) << "the same bytes as a frame drawn whole";
    }
}

// A frame's list is prepared again unless the renderer still holds it as it was prepared, for the same viewport,
// scale and background: another preparation in between (the blurred backdrop's) or a texture registered since
// changes what it holds.
TEST_F(PartialRedraw, APreparedListHoldsOnlyUntilTheRendererChanges) {
    const gpu::Texture texture = device.create_texture({.label = "shown", .size = {4, 4}, .format = format});
    renderer->register_ui_texture(device, {5}, texture.view());
    const ui::DrawList list = panel_frame(6, "Layer 1");
    const ui::UiVec2 viewport{size.width / scale, size.height / scale};
    prepare(list);
    PreparedWindowFrame prepared{.list = list,
                                 .viewport = viewport,
                                 .scale_factor = scale,
                                 .clear = clear,
                                 .preparation = renderer->preparation()};
    EXPECT_TRUE(prepared.holds(*renderer, list, viewport, scale, clear));
    EXPECT_FALSE(prepared.holds(*renderer, panel_frame(7, "Layer 1"), viewport, scale, clear)) << "another list";
    EXPECT_FALSE(prepared.holds(*renderer, list, {viewport.x, viewport.y + 1}, scale, clear)) << "another viewport";
    EXPECT_FALSE(prepared.holds(*renderer, list, viewport, 1, clear)) << "another scale";
    EXPECT_FALSE(prepared.holds(*renderer, list, viewport, scale, {0, 0, 0, 1})) << "another background";

    prepare(panel_frame(30, "Backdrop"));
    EXPECT_FALSE(prepared.holds(*renderer, list, viewport, scale, clear)) << "another list was prepared since";
    prepare(list);
    prepared.preparation = renderer->preparation();
    EXPECT_TRUE(prepared.holds(*renderer, list, viewport, scale, clear));
    renderer->register_ui_texture(device, {5}, texture.view());
    EXPECT_FALSE(prepared.holds(*renderer, list, viewport, scale, clear)) << "a texture registered since";
}

// The blurred backdrop is drawn again when what it shows changes, a tile written under the same instances included.
TEST_F(PartialRedraw, TheBackdropIsBlurredAgainWhenTheTexturesItShowsAreWritten) {
    const gpu::Texture texture = device.create_texture({.label = "shown", .size = {4, 4}, .format = format});
    renderer->register_ui_texture(device, {5}, texture.view());
    BackdropBlur blur = create_backdrop_blur(device, format);
    const std::vector<editor::BlurRegion> regions{{{10, 10, 80, 40}, 12, 4}};
    const ui::UiVec2 viewport{size.width / scale, size.height / scale};
    const auto capture = [&](const ui::DrawList& backdrop, std::uint64_t content) {
        return capture_backdrop(blur, *renderer, device, size, backdrop, regions, viewport, scale, content).value();
    };
    EXPECT_TRUE(capture(panel_frame(6, "Layer 1"), 1)) << "the first backdrop";
    EXPECT_FALSE(capture(panel_frame(6, "Layer 1"), 1)) << "the same backdrop";
    EXPECT_TRUE(capture(panel_frame(9, "Layer 1"), 1)) << "the card moved";
    EXPECT_TRUE(capture(panel_frame(9, "Layer 1"), 2)) << "a texture it shows was written";
    EXPECT_FALSE(capture(panel_frame(9, "Layer 1"), 2));
}

// The canvas's checker is left out only where the tiles of a project paint over it with opaque pixels, and the
// window looks the same to the pixel as with the whole checker: a project larger than a tile, with edges and a seam
// between its tiles that fall within pixels, under a checker whose clip's edges pass through pixel centres.
TEST_F(PartialRedraw, TheCheckerIsLeftOutOnlyUnderOpaqueTiles) {
    struct Case {
        const char* name;
        document::Color background;
        /// An opaque rectangle over the left of the project, across its first tile and into the second, which then
        /// shows the checker through the rest of it.
        bool opaque_left = false;
        bool left_out = false;
    };
    const Case cases[] = {
        {"an opaque background", {0.1f, 0.2f, 0.6f, 1}, false, true},
        {"a transparent background, its left part opaque", {0, 0, 0, 0}, true, true},
        {"a translucent background", {0.1f, 0.2f, 0.6f, 0.5f}, false, false},
    };
    const float width = size.width / scale, height = size.height / scale;
    const UiRect canvas{0.25f, 3.75f, width - 0.25f, height};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasView view;
        view.project = document::new_project("shown", document::Frame{{0, 0}, {1200, 700}});
        view.project.background_color = c.background;
        if (c.opaque_left) {
            const document::EntityID id{Uuid{0, 1}};
            view.project.entities.insert(
                id, document::new_shape_entity(
                        {document::RectangleGeometry{{480, 700}, 0}, document::WireFill{{1, 0.5f, 0, 1}}, {}}));
            view.project.hierarchy.push_back(id);
        }
        view.project_id = document::ProjectID{Uuid{0, 9}};
        // The project is drawn 2855 device pixels wide, of which the picture shows the part from 952 on: the seam
        // between the first two tiles, at 1024, falls within it.
        view.rect = {-400.3f, -300.6f, 800.7f, 400.1f};
        view.clip = canvas;
        view.content_key = 1;
        const std::vector<CanvasView> views{view};

        auto viewport = renderer_gpu::create_viewport_renderer(device).value();
        UiTextureRegistry registry(*renderer, device);
        std::vector<renderer_gpu::ViewportRequest> requests;
        for (const PlacedRequest& placed : viewport_requests(views, {width, height}, scale))
            requests.push_back(placed.request);
        renderer_gpu::ViewportTiles tiles;
        for (int update = 0; update < 3; ++update)
            tiles = renderer_gpu::render_viewport_tiles(viewport, registry, requests, false).value();
        ASSERT_FALSE(tiles.pending);
        ASSERT_GT(tiles.tiles.at(view.project_id).size(), 1u);

        ui::DrawList list;
        list.push(ui::ShapePrimitive{.shape = ui::shape::NestedChecker{.cell_size = 7.3f,
                                                                       .origin = {31.25f, 17.75f},
                                                                       .second = {0.2f, 0.2f, 0.25f, 1}},
                                     .rect = canvas,
                                     .clip = canvas,
                                     .fill = {0.1f, 0.1f, 0.12f, 1}});
        append_viewport_tiles(list, tiles.tiles.at(view.project_id), {}, view.rect, view.clip, {width, height});
        const std::vector<std::uint8_t> expected = whole(prepare(list));

        leave_out_hidden_checkers(list, hidden_under_tiles(views, tiles, {width, height}, scale), scale);
        const auto checker_at = [&](ui::UiVec2 point) {
            return std::ranges::any_of(list.primitives, [&](const ui::DrawPrimitive& primitive) {
                const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
                return shape && shape->clip.contains(point);
            });
        };
        EXPECT_EQ(checker_at({10, 60}), !c.left_out) << "over the left tile";
        EXPECT_EQ(checker_at({150, 60}), !c.left_out || c.opaque_left) << "over the right tile";
        EXPECT_TRUE(whole(prepare(list)) == expected) << "the same bytes as with the whole checker";
    }
}

} // namespace
} // namespace corvane::shell
