#include "sketch.hpp"

#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"

namespace corvane::test {
namespace {

using testing::Each;
using testing::Le;

TEST(FramePixels, FitsTheFrameIntoTheTopLeftWithoutClippingIt) {
    Sketch sketch(1920, 1080, rgba(0, 0, 1));
    sketch.add(rectangle(1920, 1080, solid(rgba(1, 0, 0))), at(0, 0));
    sketch.add(rectangle(100, 100, solid(rgba(0, 1, 0))), at(0, 1500));
    const Picture picture = render(sketch.project, 960, 960);
    EXPECT_THAT(picture.at(480, 100), is_about(Pixel{255, 0, 0, 255}));
    EXPECT_THAT(picture.at(480, 600), is_about(Pixel{0, 0, 255, 255}));
    EXPECT_THAT(picture.at(20, 770), is_about(Pixel{0, 255, 0, 255}));
}

TEST(FramePixels, TwoHalfAlphaMasksLeaveAQuarter) {
    Sketch sketch(100, 100, rgba(0, 0, 0, 0));
    Group group{.name = "masked"};
    for (int mask = 0; mask < 2; ++mask) {
        group.masks.push_back(GroupMask{MaskID{Uuid{2, std::uint64_t(mask) + 1}}, MaskMode::Alpha,
                                        RectangleGeometry{{80, 80}, 0}, at(10, 10), 0.5f});
    }
    const GroupID id = sketch.group(std::move(group));
    sketch.add(new_shape_entity(rectangle(100, 100, solid(rgba(0, 0, 0)))), at(0, 0), &sketch.children(id));
    const Picture picture = render(sketch.project, 100, 100);
    EXPECT_THAT(picture.alpha_at(50, 50), is_about(64));
    EXPECT_EQ(picture.alpha_at(5, 50), 0);
}

TEST(FramePixels, ARevealShowsWholeGraphemesFromEitherEnd) {
    const auto revealed = [](std::string content, float reveal) {
        Sketch sketch(300, 80);
        TextEntity entity = text(std::move(content));
        entity.reveal_fraction = reveal;
        sketch.add(entity, at(10, 10));
        return render(sketch.project, 300, 80);
    };
    const Picture he = revealed("He", 1);
    EXPECT_EQ(largest_difference(revealed("Hello", 0.5f).pixels, he.pixels), 0);
    EXPECT_GT(largest_difference(revealed("Hello", 1).pixels, he.pixels), 100);
    EXPECT_EQ(largest_difference(revealed("Hello", 0.1f).pixels, revealed("", 1).pixels), 0);
    EXPECT_EQ(largest_difference(revealed("Hello", -1).pixels, revealed("Hello", NAN).pixels), 0);
}

TEST(FramePixels, StrokesLieInsideOnOrOutsideTheEdge) {
    struct Case {
        StrokeAlignment alignment;
        int outer, inner, deeper; // The grey of the pixels 3, 2 and 7 units inside the left edge.
    };
    for (const Case& expected : {Case{StrokeAlignment::Inside, 255, 0, 0}, Case{StrokeAlignment::Center, 0, 0, 255},
                                 Case{StrokeAlignment::Outside, 0, 255, 255}}) {
        Sketch sketch;
        WireStroke stroke{.color = opaque_black, .width = 10, .alignment = expected.alignment};
        sketch.add(rectangle(40, 40, std::nullopt, stroke), at(30, 30));
        const Picture picture = render(sketch.project, 100, 100);
        SCOPED_TRACE(static_cast<int>(expected.alignment));
        EXPECT_THAT(picture.at(27, 50)[0], is_about(expected.outer));
        EXPECT_THAT(picture.at(32, 50)[0], is_about(expected.inner));
        EXPECT_THAT(picture.at(37, 50)[0], is_about(expected.deeper));
    }
}

TEST(FramePixels, ATranslucentEdgeOnATransparentBackgroundKeepsItsColour) {
    Sketch sketch(100, 100, rgba(0, 0, 0, 0));
    sketch.add(ellipse(60, 60, rgba(1, 0.5f, 0, 0.8f)), at(20, 20));
    const Picture picture = render(sketch.project, 100, 100);
    int edge_pixels = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Pixel pixel = picture.at(x, y);
            if (pixel[3] == 0) continue;
            ++edge_pixels;
            EXPECT_THAT(pixel[0], is_about(255, 3)) << x << ", " << y;
            // Eight bits of premultiplied colour hold little at the faintest edge.
            if (pixel[3] >= 32) {
                EXPECT_THAT(pixel[1], is_about(128, 4)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(edge_pixels, 2000);
}

TEST(FramePixels, BlendModesMixWithWhatLiesBelow) {
    Sketch sketch;
    sketch.add(rectangle(100, 100, solid(rgba(1, 1, 0))), at(0, 0));
    const EntityID top = sketch.add(rectangle(50, 100, solid(rgba(0, 1, 1))), at(0, 0));
    sketch.entity(top).blend_mode = BlendMode::Multiply;
    const Picture picture = render(sketch.project, 100, 100);
    EXPECT_THAT(picture.at(25, 50), is_about(Pixel{0, 255, 0, 255}));
    EXPECT_THAT(picture.at(75, 50), is_about(Pixel{255, 255, 0, 255}));
}

TEST(FramePixels, TheBackdropOfAGlassHoldsTheSolidBackground) {
    Sketch sketch(100, 100, opaque_white);
    sketch.add(rectangle(50, 100, solid(opaque_black)), at(0, 0));
    const EntityID glass = sketch.add(rectangle(40, 40, solid(rgba(0, 0, 0, 0))), at(30, 30));
    sketch.entity(glass).effects.push_back({EffectID{Uuid{3, 1}}, BackgroundBlurEffect{12}});
    const Picture picture = render(sketch.project, 100, 100);
    picture.keep("glass_backdrop");
    // Just inside the black, the white of the background is blurred in; the sharp black does not show through.
    EXPECT_GT(picture.at(48, 50)[0], 60);
    EXPECT_LT(picture.at(52, 50)[0], 200);
    EXPECT_THAT(picture.at(20, 50), is_about(Pixel{0, 0, 0, 255}));
}

TEST(FramePixels, TilesStitchIntoTheWholeFrameBlursIncluded) {
    Sketch sketch(300, 200, rgba(0.1f, 0.2f, 0.3f));
    const EntityID blurred = sketch.add(ellipse(120, 80, rgba(1, 0.8f, 0.2f)), at(40, 30));
    sketch.entity(blurred).effects.push_back({EffectID{Uuid{3, 2}}, LayerBlurEffect{30}});
    TextEntity headline = text("Glow", 60, opaque_white);
    const EntityID glowing = sketch.add(headline, at(150, 90));
    sketch.entity(glowing).effects.push_back({EffectID{Uuid{3, 3}}, GlowEffect{16, 2.5f, rgba(0, 1, 1)}});
    const EntityID glass = sketch.add(rectangle(100, 60, solid(rgba(1, 1, 1, 0.2f))), at(120, 20));
    sketch.entity(glass).effects.push_back({EffectID{Uuid{3, 4}}, GlassEffect{20, 0.5f, 0.2f, rgba(1, 0, 1, 0.3f)}});

    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
    const renderer::PixelSize size{300, 200};
    const auto whole_frame = renderer::prepare_project_frame(frames, sketch.project, 300, 200, 0).value();
    ASSERT_EQ(whole_frame.blur_layers.size(), 3u); // The glow's three passes share one layer.
    vector::Pixmap whole({0, 0, 300, 200});
    ASSERT_TRUE(
        renderer::render_prepared_frame(frames, whole_frame, whole.view(), renderer::RenderRegion::whole(size)));

    const auto tiled_frame = renderer::prepare_project_frame(frames, sketch.project, 300, 200, 0).value();
    constexpr std::uint32_t tile = 64;
    for (std::uint32_t y = 0; y < 200; y += tile) {
        for (std::uint32_t x = 0; x < 300; x += tile) {
            const renderer::RenderRegion region{size, {x, y}, {std::min(tile, 300 - x), std::min(tile, 200 - y)}};
            vector::Pixmap part({x, y, x + region.size.width, y + region.size.height});
            ASSERT_TRUE(renderer::render_prepared_frame(frames, tiled_frame, part.view(), region));
            vector::Pixmap expected(part.area());
            vector::copy_pixels(whole.view(), expected.view());
            EXPECT_EQ(largest_difference(part.bytes(), expected.bytes()), 0) << x << ", " << y;
        }
    }
}

TEST(FramePixels, RegionsMustLieInsideTheirRaster) {
    using namespace renderer;
    using namespace renderer::render_errors;
    auto frames = create_renderer(std::nullopt, RenderPurpose::Export).value();
    const PreparedFrame frame = prepare_project_frame(frames, Sketch().project, 40, 30, 0).value();
    struct Case {
        RenderRegion region;
        std::optional<RenderError> error;
    };
    const Case cases[] = {
        {{{40, 30}, {0, 0}, {0, 10}}, InvalidSize{0, 10}},
        {{{0, 0}, {0, 0}, {5, 5}}, InvalidRenderRegion{{0, 0}, {0, 0}, {5, 5}}},
        {{{40, 30}, {30, 0}, {10, 30}}, std::nullopt},
        {{{40, 30}, {31, 0}, {10, 30}}, InvalidRenderRegion{{40, 30}, {31, 0}, {10, 30}}},
        {{{80, 60}, {0, 0}, {10, 10}}, RenderRegionSizeMismatch{{40, 30}, {80, 60}}},
    };
    for (const Case& expected : cases) {
        const auto checked = check_render_region(frame, expected.region);
        EXPECT_EQ(checked ? std::optional<RenderError>() : checked.error(), expected.error);
    }
}

TEST(RenderErrors, ReadAsTheWindowAndExportShowThem) {
    using namespace renderer::render_errors;
    const std::pair<renderer::RenderError, std::string_view> cases[] = {
        {InvalidSize{0, 5}, "render size must be non-zero, got 0x5"},
        {TextureSizeExceeded{9000, 100, 8192}, "render size 9000x100 exceeds the GPU texture limit of 8192"},
        {InvalidRenderRegion{{40, 30}, {31, 2}, {10, 30}},
         "render region origin (31, 2) with size 10x30 is outside the full 40x30 raster"},
        {RenderRegionSizeMismatch{{40, 30}, {80, 60}},
         "render region uses a 80x60 raster but the prepared frame is 40x30"},
        {InvalidRayTracingSettings{2000, 20},
         "ray tracing requires 1..=1024 samples and 1..=16 bounces, got 2000 samples and 20 bounces"},
        {RayTracingCancelled{}, "ray tracing was cancelled"},
        {Readback{"lost"}, "GPU readback failed: lost"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(renderer::format_render_error(error), text);
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

TEST(Headless, ChecksTheSizeBeforeDrawingAndPacksTheRows) {
    using namespace renderer::render_errors;
    renderer::HeadlessRenderer headless = renderer::processor_headless_renderer();
    const Project project = Sketch(10, 10, rgba(0, 1, 0)).project;
    const auto error = [&](std::uint32_t width, std::uint32_t height) {
        return renderer::render_frame_to_rgba(headless, project, width, height, 0).error();
    };
    EXPECT_EQ(error(100000, 0), renderer::RenderError(InvalidSize{100000, 0}));
    EXPECT_EQ(error(16385, 1), renderer::RenderError(TextureSizeExceeded{16385, 1, 16384}));
    for (const std::uint32_t width : {1u, 64u, 65u}) {
        const auto frame = renderer::render_frame_to_rgba(headless, project, width, 3, 0).value();
        EXPECT_EQ(frame.pixels.size(), std::size_t{width} * 3 * 4);
        EXPECT_THAT(picture_of(frame).at(int(width) - 1, 2), is_about(Pixel{0, 255, 0, 255}));
    }
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

TEST(Masks, ClipsAndMasksOfEveryGroupAboveCutTheEntity) {
    struct Case {
        std::optional<WireGroupClip> inner_clip;
        std::vector<GroupMask> outer_masks;
        int inside_alpha, outside_alpha; // At (50, 50) and at (15, 15).
    };
    const auto mask = [](MaskMode kind, ShapeGeometry geometry, Transform place, float opacity) {
        static std::uint64_t next = 1;
        return GroupMask{MaskID{Uuid{4, next++}}, kind, std::move(geometry), place, opacity};
    };
    const Case cases[] = {
        {std::nullopt, {}, 255, 255},
        {std::nullopt, {mask(MaskMode::Vector, EllipseGeometry{{60, 60}}, at(20, 20), 1)}, 255, 0},
        {WireGroupClip{RectangleGeometry{{100, 40}, 0}, at(0, 30)},
         {mask(MaskMode::Vector, EllipseGeometry{{60, 60}}, at(20, 20), 1)},
         255,
         0},
        {WireGroupClip{RectangleGeometry{{100, 10}, 0}, at(0, 0)}, {}, 0, 0},
        {std::nullopt, {mask(MaskMode::Alpha, RectangleGeometry{{0, 0}, 0}, at(20, 20), 1)}, 0, 0},
        {std::nullopt, {mask(MaskMode::Alpha, RectangleGeometry{{100, 100}, 0}, at(0, 0), 1.5f)}, 255, 255},
        {std::nullopt, {mask(MaskMode::Alpha, RectangleGeometry{{100, 100}, 0}, at(0, 0), 0.5f)}, 128, 128},
    };
    for (const Case& expected : cases) {
        Sketch sketch(100, 100, rgba(0, 0, 0, 0));
        const GroupID outer = sketch.group({.name = "outer", .masks = expected.outer_masks});
        const GroupID inner = sketch.group({.name = "inner", .clip = expected.inner_clip}, outer);
        sketch.add(new_shape_entity(rectangle(100, 100, solid(rgba(0, 0, 1)))), at(0, 0), &sketch.children(inner));
        const Picture picture = render(sketch.project, 100, 100);
        SCOPED_TRACE(&expected - cases);
        EXPECT_THAT(picture.alpha_at(50, 50), is_about(expected.inside_alpha));
        EXPECT_THAT(picture.alpha_at(15, 15), is_about(expected.outside_alpha));
    }
}

} // namespace
} // namespace corvane::test
