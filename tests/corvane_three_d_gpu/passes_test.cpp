#include "corvane_three_d_gpu/pass_chain.hpp"
#include "corvane_three_d_gpu/three_d_resources.hpp"
#include "scene_fixture.hpp"

#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <malloc.h>

namespace corvane::three_d_gpu {
namespace {

using corvane::test::Picture;
using renderer::RenderRegion;
using test::QuadLook;
using test::SceneBuilder;

constexpr std::array<std::uint8_t, 4> dark_grey{40, 40, 40, 255};

class ThreeDPasses : public corvane::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        state = std::make_unique<ThreeDGpuState>(create_three_d_gpu_resources(device));
    }

    /// Draws `region` of the frame over a target that holds `backdrop`, as the 2D renderer would leave it.
    Picture render(const three_d::ThreeDFrame& frame, const RenderRegion& region,
                   std::array<std::uint8_t, 4> backdrop = dark_grey) {
        const gpu::Texture target = device.create_texture({.size = {region.size.width, region.size.height}});
        std::vector<std::uint8_t> texels;
        for (std::uint32_t i = 0; i < region.size.width * region.size.height; ++i) {
            texels.insert(texels.end(), backdrop.begin(), backdrop.end());
        }
        device.write_texture(target, std::as_bytes(std::span(texels)));
        const auto prepared = prepare_three_d_resources(*state, frame);
        EXPECT_TRUE(prepared) << renderer::format_render_error(prepared.error());
        const FrameFit fit = fit_frame(frame.frame_size, region.full_size);
        const auto rendered = render_three_d_passes(*state, frame, fit, target, region);
        EXPECT_TRUE(rendered) << renderer::format_render_error(rendered.error());
        const auto bytes = device.read_texture(target).value();
        return {Bytes(bytes.begin(), bytes.end()), region.size.width, region.size.height};
    }

    Picture render_whole(const three_d::ThreeDFrame& frame, std::uint32_t width = 200, std::uint32_t height = 100,
                         std::array<std::uint8_t, 4> backdrop = dark_grey) {
        return render(frame, RenderRegion::whole({width, height}), backdrop);
    }

    std::unique_ptr<ThreeDGpuState> state;
};

int brightness(const corvane::test::Pixel& pixel) { return pixel[0] + pixel[1] + pixel[2]; }

/// A grey backdrop plane, and a small square in front of it that a light from the upper left shadows onto it.
SceneBuilder shadow_scene(float shadow, float transmission = 0) {
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 150, 80, {});
    scene.quad({0, 0, 100}, 30, 30, {.color = {0.2f, 0.3f, 0.9f, 1}, .transmission = transmission, .caster = 0});
    scene.cast_last_quad();
    scene.directional_light({0.5f, 0, -1}, shadow);
    return scene;
}

TEST_F(ThreeDPasses, AShadowDarkensWhatItFallsOnWhetherMappedOrTraced) {
    const Picture unshadowed = render_whole(shadow_scene(three_d::no_shadow).frame);
    unshadowed.keep("three_d_no_shadow");
    // The shadow falls to the right of the square, on plane that the camera sees beside it.
    const int open = brightness(unshadowed.at(118, 50));
    for (const float shadow : {0.0f, three_d::traced_shadow}) {
        state->uploaded_generation = 0;
        state->shadow_generation = 0;
        const Picture shadowed = render_whole(shadow_scene(shadow).frame);
        shadowed.keep(shadow < 0 ? "three_d_traced_shadow" : "three_d_mapped_shadow");
        EXPECT_LT(brightness(shadowed.at(118, 50)), open * 3 / 4) << "shadow " << shadow;
        // Where the light falls freely nothing changes.
        EXPECT_NEAR(brightness(shadowed.at(65, 50)), brightness(unshadowed.at(65, 50)), 6) << "shadow " << shadow;
    }
}

TEST_F(ThreeDPasses, ClearGlassCastsNoDarkShadowNorHidesTheShadowOfWhatIsBehindIt) {
    const Picture unshadowed = render_whole(shadow_scene(three_d::no_shadow, 1).frame);
    const int open = brightness(unshadowed.at(118, 50));
    // A pane of clear glass nearer the light than the square, first among the casters.
    const auto behind_glass = [](float shadow) {
        SceneBuilder scene;
        scene.quad({0, 0, 0}, 150, 80, {});
        scene.quad({-60, 0, 220}, 70, 70, {.color = {1, 1, 1, 1}, .transmission = 1, .caster = 0});
        scene.cast_last_quad();
        scene.quad({0, 0, 100}, 30, 30, {.color = {0.2f, 0.3f, 0.9f, 1}, .caster = 1});
        scene.cast_last_quad();
        scene.directional_light({0.5f, 0, -1}, shadow);
        return scene;
    };
    for (const float shadow : {0.0f, three_d::traced_shadow}) {
        state->uploaded_generation = 0;
        state->shadow_generation = 0;
        const Picture shadowed = render_whole(shadow_scene(shadow, 1).frame);
        shadowed.keep(shadow < 0 ? "three_d_glass_traced_shadow" : "three_d_glass_mapped_shadow");
        EXPECT_NEAR(brightness(shadowed.at(118, 50)), open, 6) << "shadow " << shadow;
        state->uploaded_generation = 0;
        state->shadow_generation = 0;
        const Picture through = render_whole(behind_glass(shadow).frame);
        through.keep(shadow < 0 ? "three_d_traced_shadow_through_glass" : "three_d_mapped_shadow_through_glass");
        EXPECT_LT(brightness(through.at(118, 50)), open * 3 / 4) << "shadow " << shadow;
    }
}

// A centimetre of a model as an import scales it, far from a camera with the default near and far planes.
TEST_F(ThreeDPasses, FacesAHairApartKeepTheirOrderFarFromTheCamera) {
    const glm::vec4 red{0.9f, 0.05f, 0.05f, 1}, green{0.05f, 0.9f, 0.05f, 1};
    for (const bool nearer_first : {false, true}) {
        SceneBuilder scene;
        scene.frame.camera = {
            .position = {0, 0, 1300}, .target = {0, 0, 0}, .near = 0.1f, .far = 100000, .enabled = true};
        const auto behind = [&] { scene.quad({0, 0, 0}, 300, 150, {.color = red, .lit = false}); };
        const auto in_front = [&] { scene.quad({0, 0, 0.5f}, 300, 150, {.color = green, .lit = false}); };
        if (nearer_first) {
            in_front();
            behind();
        } else {
            behind();
            in_front();
        }
        state->uploaded_generation = 0;
        const corvane::test::Pixel seen = render_whole(scene.frame).at(100, 50);
        EXPECT_GT(seen[1], seen[0] + 100) << (nearer_first ? "nearer drawn first" : "nearer drawn last");
    }
}

TEST_F(ThreeDPasses, ASingleSidedSurfaceShowsOnlyTheFaceTurnedTowardsTheCamera) {
    struct Case {
        bool faces_away;
        bool double_sided;
        bool drawn;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SceneBuilder scene;
        scene.quad({0, 0, 0}, 60, 30,
                   {.color = {0.05f, 0.9f, 0.05f, 1},
                    .lit = false,
                    .faces_away = c.faces_away,
                    .double_sided = c.double_sided});
        state->uploaded_generation = 0;
        const corvane::test::Pixel seen = render_whole(scene.frame).at(100, 50);
        EXPECT_EQ(seen[1] > seen[0] + 100, c.drawn)
            << (c.faces_away ? "facing away" : "facing the camera") << (c.double_sided ? ", double-sided" : "");
        if (!c.drawn) {
            EXPECT_EQ(seen, (corvane::test::Pixel{40, 40, 40, 255})) << "the backdrop, untouched";
        }
    }
}

TEST_F(ThreeDPasses, GlassShowsWhatIsBehindIt) {
    const auto scene_with = [](float transmission) {
        SceneBuilder scene;
        scene.quad({0, 0, 0}, 150, 80, {.color = {0.9f, 0.05f, 0.05f, 1}});
        scene.quad({0, 0, 100}, 40, 25, {.color = {1, 1, 1, 1}, .roughness = 0.1f, .transmission = transmission});
        scene.directional_light({0, 0, -1}, three_d::no_shadow);
        return scene;
    };
    const Picture glass = render_whole(scene_with(1).frame);
    glass.keep("three_d_glass");
    state->uploaded_generation = 0;
    const Picture opaque = render_whole(scene_with(0).frame);
    // Beside the light's highlight in the middle.
    const corvane::test::Pixel through = glass.at(88, 44);
    EXPECT_GT(through[0], through[1] * 2) << "the red plane shows through";
    const corvane::test::Pixel white = opaque.at(88, 44);
    EXPECT_NEAR(white[0], white[1], 12) << "an opaque white square hides it";
}

TEST_F(ThreeDPasses, GlassTakesTheEnvironmentsIntensityOnceAsExposureWould) {
    // Clear glass over nothing 3D, without lights: all it shows is the environment, reflected and let through.
    const auto glass_in = [](float intensity, float exposure) {
        SceneBuilder scene;
        scene.quad({0, 0, 100}, 40, 25, {.color = {1, 1, 1, 1}, .roughness = 0.3f, .transmission = 1});
        scene.frame.render_settings.environment_intensity = intensity;
        scene.frame.render_settings.exposure_stops = exposure;
        return scene;
    };
    const Picture once = render_whole(glass_in(1, 0).frame);
    state->uploaded_generation = 0;
    const Picture doubled = render_whole(glass_in(2, -1).frame);
    doubled.keep("three_d_glass_environment");
    for (const auto& [x, y] : {std::pair{100, 50}, {80, 40}, {120, 60}}) {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(doubled.at(x, y)[channel], once.at(x, y)[channel], 2) << x << "," << y;
        }
    }
    EXPECT_GT(brightness(once.at(100, 50)), 3 * 40 + 30) << "the glass shows the environment";
}

TEST_F(ThreeDPasses, GradingThatAddsLightLeavesTheImageBesideTheLayerAlone) {
    const auto graded = [](bool on) {
        SceneBuilder scene;
        scene.quad({0, 0, 100}, 30, 20, {.color = {0.3f, 0.5f, 0.8f, 1}});
        scene.directional_light({0, 0.3f, -1}, three_d::no_shadow);
        if (on) {
            scene.frame.render_settings.brightness = 0.2f;
            scene.frame.render_settings.contrast = 0.6f;
            scene.frame.render_settings.noise = 0.4f;
        }
        return scene;
    };
    constexpr std::array<std::uint8_t, 4> mid_grey{128, 128, 128, 255};
    const Picture plain = render_whole(graded(false).frame, 200, 100, mid_grey);
    state->uploaded_generation = 0;
    const Picture picture = render_whole(graded(true).frame, 200, 100, mid_grey);
    picture.keep("three_d_graded_over_2d");
    for (int y = 2; y < 100; y += 11) {
        for (const int x : {3, 20, 180, 197}) EXPECT_EQ(picture.at(x, y), (corvane::test::Pixel{128, 128, 128, 255}));
    }
    EXPECT_GT(corvane::test::largest_difference(plain.pixels, picture.pixels), 30) << "the 3D layer is graded";
}

TEST_F(ThreeDPasses, BloomSpreadsBrightLightBeyondItsSurface) {
    const auto scene_with = [](bool bloom) {
        SceneBuilder scene;
        scene.quad({0, 0, 0}, 12, 12, {.color = {1, 1, 1, 1}, .lit = false, .emissive = {1, 0.9f, 0.6f, 6000}});
        scene.frame.render_settings.bloom_enabled = bloom;
        return scene;
    };
    constexpr std::array<std::uint8_t, 4> black{0, 0, 0, 255};
    const Picture plain = render_whole(scene_with(false).frame, 200, 100, black);
    state->uploaded_generation = 0;
    const Picture bloomed = render_whole(scene_with(true).frame, 200, 100, black);
    bloomed.keep("three_d_bloom");
    // The square covers about pixels 96..104; beyond its edge only bloom reaches.
    EXPECT_LT(brightness(plain.at(108, 50)), 3);
    EXPECT_GT(brightness(bloomed.at(108, 50)), 60);
    EXPECT_GT(brightness(bloomed.at(108, 50)), brightness(bloomed.at(113, 50)) + 20) << "and fades with distance";
}

TEST_F(ThreeDPasses, AWideBloomFadesSmoothlyWithoutCopiesOfTheLightAndJoinsAcrossTiles) {
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 6, 6, {.color = {1, 1, 1, 1}, .lit = false, .emissive = {1, 0.9f, 0.6f, 9000}});
    scene.frame.render_settings.bloom_enabled = true;
    scene.frame.render_settings.bloom_threshold = 0.5f;
    scene.frame.render_settings.bloom_radius = 48;
    constexpr std::array<std::uint8_t, 4> black{0, 0, 0, 255};
    const Picture whole = render_whole(scene.frame, 200, 100, black);
    whole.keep("three_d_wide_bloom");
    // From the square's edge outward the glow only fades; taps set too far apart would print a second square.
    int previous = brightness(whole.at(105, 50));
    EXPECT_GT(previous, 20);
    for (int x = 106; x < 160; ++x) {
        const int here = brightness(whole.at(x, 50));
        EXPECT_LE(here, previous + 1) << "at x " << x;
        previous = here;
    }
    EXPECT_GT(brightness(whole.at(125, 50)), 9) << "and reaches well beyond it";

    Picture joined{Bytes(whole.pixels.size()), 200, 100};
    for (const auto& [x, y, width, height] :
         std::vector<std::array<std::uint32_t, 4>>{{0, 0, 107, 100}, {107, 0, 93, 100}}) {
        const Picture part = render(scene.frame, {{200, 100}, {x, y}, {width, height}}, black);
        for (std::uint32_t row = 0; row < height; ++row) {
            std::copy_n(&part.pixels[std::size_t{row} * width * 4], width * 4,
                        &joined.pixels[(std::size_t{y + row} * 200 + x) * 4]);
        }
    }
    EXPECT_LE(corvane::test::largest_difference(whole.pixels, joined.pixels), 2);
}

TEST_F(ThreeDPasses, DepthOfFieldBlursTheEdgeOfAnObjectOverTheImageBehindIt) {
    const auto scene_with = [](bool blurred) {
        SceneBuilder scene;
        scene.quad({0, 0, 100}, 30, 20, {.color = {0, 0, 0, 1}, .lit = false});
        scene.frame.render_settings.depth_of_field_enabled = blurred;
        scene.frame.render_settings.focus_distance = 1000;
        scene.frame.render_settings.focus_range = 20;
        scene.frame.render_settings.depth_of_field_radius = 8;
        return scene;
    };
    constexpr std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    const Picture sharp = render_whole(scene_with(false).frame, 200, 100, white);
    state->uploaded_generation = 0;
    const Picture blurred = render_whole(scene_with(true).frame, 200, 100, white);
    blurred.keep("three_d_depth_of_field_edge");
    // Find the black square's right edge on the middle row; just beyond it the blur darkens the white behind.
    int edge = 100;
    while (edge < 199 && brightness(sharp.at(edge + 1, 50)) < 3 * 128) ++edge;
    ASSERT_LT(edge, 150);
    EXPECT_EQ(brightness(sharp.at(edge + 3, 50)), 3 * 255);
    EXPECT_LT(brightness(blurred.at(edge + 3, 50)), 3 * 235) << "the blurred edge covers some of the white";
    EXPECT_GT(brightness(blurred.at(edge - 3, 50)), brightness(sharp.at(edge - 3, 50)) + 20) << "and lets it in";
}

TEST_F(ThreeDPasses, TilesJoinWithoutSeams) {
    SceneBuilder scene = shadow_scene(0);
    scene.quad({-60, 10, 150}, 30, 20, {.color = {1, 1, 1, 1}, .roughness = 0.2f, .transmission = 1});
    scene.quad({80, -40, 60}, 8, 8, {.color = {1, 1, 1, 1}, .lit = false, .emissive = {1, 0.5f, 0.2f, 8000}});
    scene.frame.render_settings.bloom_enabled = true;
    scene.frame.render_settings.ambient_occlusion = 0.5f;
    const Picture whole = render_whole(scene.frame);
    whole.keep("three_d_tiles_whole");

    Picture joined{Bytes(whole.pixels.size()), 200, 100};
    for (const auto& [x, y, width, height] : std::vector<std::array<std::uint32_t, 4>>{
             {0, 0, 117, 53}, {117, 0, 83, 53}, {0, 53, 117, 47}, {117, 53, 83, 47}}) {
        const Picture part = render(scene.frame, {{200, 100}, {x, y}, {width, height}});
        for (std::uint32_t row = 0; row < height; ++row) {
            std::copy_n(&part.pixels[std::size_t{row} * width * 4], width * 4,
                        &joined.pixels[(std::size_t{y + row} * 200 + x) * 4]);
        }
    }
    joined.keep("three_d_tiles_joined");
    EXPECT_LE(corvane::test::largest_difference(whole.pixels, joined.pixels), 2);
}

TEST_F(ThreeDPasses, AnOutputOfAnotherAspectFitsTheFrameAsTheCanvasDoes) {
    const SceneBuilder scene = shadow_scene(0);
    const Picture fitted = render_whole(scene.frame, 200, 100);
    const Picture square = render_whole(scene.frame, 200, 200);
    square.keep("three_d_square_output");
    const Picture top{Bytes(square.pixels.begin(), square.pixels.begin() + fitted.pixels.size()), 200, 100};
    EXPECT_LE(corvane::test::largest_difference(fitted.pixels, top.pixels), 2) << "the same picture at the top";
    for (int y = 100; y < 200; y += 7) EXPECT_EQ(square.at(100, y), (corvane::test::Pixel{40, 40, 40, 255}));
}

TEST_F(ThreeDPasses, AFrameWithoutTrianglesLeavesTheTargetAlone) {
    SceneBuilder scene;
    scene.directional_light({0, 0, -1}, 0);
    const Picture picture = render_whole(scene.frame);
    EXPECT_EQ(picture.at(100, 50), (corvane::test::Pixel{40, 40, 40, 255}));
    EXPECT_EQ(state->uploaded_generation, 0u) << "nothing is uploaded";
}

/// What the program holds and has not freed, large blocks of their own mappings included.
std::size_t heap_in_use() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(ThreeDPasses, DrawingTheSameFrameAgainHoldsNoMoreMemory) {
    SceneBuilder scene = shadow_scene(0);
    scene.frame.render_settings.bloom_enabled = true;
    // The first draws make whatever the passes keep: targets, readback buffers, compiled shaders.
    for (int draw = 0; draw < 3; ++draw) render_whole(scene.frame);
    const std::size_t before = heap_in_use();
    constexpr int draws = 10;
    for (int draw = 0; draw < draws; ++draw) render_whole(scene.frame);
    const auto grown = static_cast<std::ptrdiff_t>(heap_in_use()) - static_cast<std::ptrdiff_t>(before);
    EXPECT_LT(grown, std::ptrdiff_t{2} << 20) << "bytes held after " << draws << " more draws of one frame";
}

} // namespace
} // namespace corvane::three_d_gpu
