#include "corvane/window/backdrop_blur.hpp"
#include "corvane/window/frame_rendering.hpp"

#include <gmock/gmock.h>

#include <functional>

namespace corvane::shell {
namespace {

using ui::UiRect;

CanvasView view_at(UiRect rect, UiRect clip, double time = 3) {
    CanvasView view;
    view.project_id = document::ProjectID{Uuid{0, 7}};
    view.rect = rect;
    view.clip = clip;
    view.content_key = 42;
    view.time = time;
    return view;
}

TEST(FrameRendering, RequestsTheVisiblePartOfEachViewInDevicePixels) {
    const std::vector<CanvasView> views = {view_at({100, 100, 300, 200}, {0, 0, 200, 400}),
                                           view_at({2000, 0, 2100, 100}, {0, 0, 5000, 5000}),
                                           view_at({0, 0, NAN, 10}, {0, 0, 10, 10})};
    const auto requests = viewport_requests(views, {1000, 800}, 2);
    ASSERT_EQ(requests.size(), 1);
    const renderer_gpu::ViewportRequest& request = requests[0].request;
    EXPECT_EQ(requests[0].view, 0);
    EXPECT_EQ(request.project, &views[0].project);
    EXPECT_EQ(request.view_size_px, (renderer::PixelSize{400, 200}));
    EXPECT_EQ(request.visible, (renderer_gpu::UnitRect{0, 0, 0.5f, 1}));
    EXPECT_EQ(request.content_key, 42);
    // Without clips or media, the tiles of one time serve them all.
    EXPECT_EQ(request.time, 0);

    EXPECT_TRUE(viewport_requests(views, {1000, 800}, 0).empty());
    EXPECT_TRUE(viewport_requests(views, {1000, 800}, NAN).empty());
}

TEST(FrameRendering, OccludersCutTopLayerViewsIntoPieces) {
    EXPECT_THAT(unoccluded_pieces({0, 0, 100, 100}, std::vector<UiRect>{{25, 25, 75, 75}}),
                testing::ElementsAre(UiRect{0, 0, 100, 25}, UiRect{0, 75, 100, 100}, UiRect{0, 25, 25, 75},
                                     UiRect{75, 25, 100, 75}));
    EXPECT_THAT(unoccluded_pieces({0, 0, 100, 100}, std::vector<UiRect>{{200, 0, 300, 50}, {0, 0, NAN, 9}}),
                testing::ElementsAre(UiRect{0, 0, 100, 100}));
    EXPECT_TRUE(unoccluded_pieces({0, 0, 100, 100}, std::vector<UiRect>{{-1, -1, 101, 101}}).empty());
}

TEST(FrameRendering, TilesBecomeTexturePrimitivesClippedToEachPiece) {
    const std::vector<renderer_gpu::ReadyTile> tiles = {
        {.raster_rect = {0, 0, 0.5f, 1}, .texture_rect = {0.1f, 0.1f, 0.9f, 0.9f}, .texture_id = 3},
        {.raster_rect = {0.5f, 0.5f, 0.5f, 1}, .texture_id = 4},
    };
    ui::DrawList list;
    append_viewport_tiles(list, tiles, std::vector<UiRect>{{50, 0, 60, 100}}, {0, 0, 200, 100}, {0, 0, 150, 100},
                          {1000, 800});
    ASSERT_EQ(list.primitives.size(), 2);
    const auto& left = std::get<ui::TexturePrimitive>(list.primitives[0]);
    const auto& right = std::get<ui::TexturePrimitive>(list.primitives[1]);
    EXPECT_EQ(left.texture, ui::TextureId{3});
    EXPECT_EQ(left.rect, (UiRect{0, 0, 100, 100}));
    EXPECT_EQ(left.uv, (UiRect{0.1f, 0.1f, 0.9f, 0.9f}));
    EXPECT_EQ(left.clip, (UiRect{0, 0, 50, 100}));
    EXPECT_EQ(right.clip, (UiRect{60, 0, 150, 100}));
}

ui::ShapePrimitive opaque_box(UiRect rect, ui::Rgba fill) {
    return {.shape = ui::shape::Box{}, .rect = rect, .clip = {0, 0, 4096, 4096}, .fill = fill};
}

// The shell draws two edge lines and then the window-sized background; the background becomes the clear colour,
// and only when nothing it leaves out would show differently.
TEST(FrameRendering, TheBoxUnderEverythingBecomesTheClearColour) {
    const ui::Rgba line{0.2f, 0.2f, 0.2f, 1}, workspace{0.1f, 0.1f, 0.12f, 1}, panel{0.3f, 0.3f, 0.3f, 1};
    const auto shell_list = [&] {
        ui::DrawList list;
        list.push(opaque_box({0, 0, 100, 1}, line));
        list.push(opaque_box({0, 1, 1, 80}, line));
        list.push(opaque_box({1, 1, 100, 80}, workspace));
        list.push(opaque_box({10, 10, 50, 50}, panel));
        list.push(opaque_box({60, 10, 90, 70}, workspace)); // a column of the same colour beside the panel
        list.push(opaque_box({40, 40, 70, 70}, workspace)); // a box of that colour over the panel
        list.layer_breaks = {2, 3};
        return list;
    };
    ui::DrawList list = shell_list();
    EXPECT_EQ(take_background(list, {100, 80}), workspace);
    ASSERT_EQ(list.primitives.size(), 4) << "the column over nothing but the background is left out too";
    EXPECT_EQ(std::get<ui::ShapePrimitive>(list.primitives[2]).fill, panel);
    EXPECT_EQ(std::get<ui::ShapePrimitive>(list.primitives[3]).rect, (UiRect{40, 40, 70, 70}));
    EXPECT_THAT(list.layer_breaks, testing::ElementsAre(2)) << "the panel's layer starts where it has moved to";

    struct Case {
        const char* name;
        std::function<void(ui::DrawList&)> change;
    };
    const Case kept[] = {
        {"a corner the lines leave uncovered", [](ui::DrawList& l) { l.primitives.erase(l.primitives.begin()); }},
        {"a line that reaches into it",
         [&](ui::DrawList& l) {
             l.primitives[1] = opaque_box({0, 1, 5, 80}, line);
         }},
        {"a translucent background",
         [&](ui::DrawList& l) { std::get<ui::ShapePrimitive>(l.primitives[2]).fill.a = 0.5f; }},
        {"a rounded background",
         [&](ui::DrawList& l) { std::get<ui::ShapePrimitive>(l.primitives[2]).shape = ui::shape::RoundedBox{}; }},
        {"text before it",
         [](ui::DrawList& l) { l.primitives.insert(l.primitives.begin(), ui::TextPrimitive{.text = "A"}); }},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        ui::DrawList changed = shell_list();
        c.change(changed);
        const std::size_t count = changed.primitives.size();
        EXPECT_EQ(take_background(changed, {100, 80}), std::nullopt);
        EXPECT_EQ(changed.primitives.size(), count);
    }
}

editor::BlurRegion region(UiRect rect, float blur = 20, float corner = 8) { return {rect, blur, corner}; }

TEST(BackdropBlur, TheLargestRadiusSetsTheStepWithinItsBounds) {
    EXPECT_FLOAT_EQ(backdrop_blur_step(std::vector{region({}, 0)}, 2), 0.125f);
    EXPECT_FLOAT_EQ(backdrop_blur_step(std::vector{region({}, 80)}, 2), 12);
    EXPECT_FLOAT_EQ(backdrop_blur_step(std::vector{region({}, 10), region({}, NAN), region({}, 16)}, 2), 4);
}

TEST(BackdropBlur, RegionsOfOneRowShareABackdrop) {
    const auto merged = [](std::vector<editor::BlurRegion> regions) {
        std::vector<UiRect> rects;
        for (const auto& each : merge_blur_regions(regions)) rects.push_back(each.rect);
        return rects;
    };
    EXPECT_THAT(merged({region({120, 10, 220, 50}), region({10, 10, 110, 50})}),
                testing::ElementsAre(UiRect{10, 10, 220, 50}));
    EXPECT_THAT(merged({region({10, 10, 110, 50}), region({140, 10, 220, 50})}), testing::SizeIs(2));
    EXPECT_THAT(merged({region({10, 10, 110, 50}), region({120, 12, 220, 50})}), testing::SizeIs(2));
    const auto both =
        merge_blur_regions(std::vector{region({10, 10, 110, 50}, 4, 2), region({100, 10, 200, 51}, 9, 6)});
    ASSERT_EQ(both.size(), 1);
    EXPECT_EQ(both[0].blur_radius, 9);
    EXPECT_EQ(both[0].corner_radius, 6);
}

TEST(BackdropBlur, EachRegionShowsItsPartOfTheBlurredWindow) {
    ui::DrawList list;
    append_backdrop_primitives(list, std::vector{region({-50, 0, 100, 80}), region({900, 0, 950, 10})}, {800, 600});
    ASSERT_EQ(list.primitives.size(), 1);
    const auto& backdrop = std::get<ui::TexturePrimitive>(list.primitives[0]);
    EXPECT_EQ(backdrop.texture, backdrop_texture_id);
    EXPECT_EQ(backdrop.rect, (UiRect{-50, 0, 100, 80}));
    EXPECT_EQ(backdrop.clip, (UiRect{0, 0, 100, 80}));
    EXPECT_EQ(backdrop.uv, (UiRect{-0.0625f, 0, 0.125f, 80.0f / 600}));
    EXPECT_EQ(backdrop.radii, ui::CornerRadii::all(8));
}

} // namespace
} // namespace corvane::shell
