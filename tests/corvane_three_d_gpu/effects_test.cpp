#include "corvane_image/png_encoder.hpp"
#include "corvane_three_d_gpu/pass_chain.hpp"
#include "corvane_three_d_gpu/three_d_resources.hpp"
#include "corvane_vector/scene.hpp"
#include "scene_fixture.hpp"

#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <algorithm>
#include <cstring>

namespace corvane::three_d_gpu {
namespace {

using corvane::test::Picture;
using renderer::RenderRegion;
using test::QuadLook;
using test::SceneBuilder;

constexpr document::ContentID checker_id = 11;
constexpr document::ContentID environment_id = 12;
const document::EntityID text_entity{Uuid{5, 5}};

/// A 4 × 2 Radiance picture, uncompressed: a bright sky over a dark ground.
Bytes radiance_environment() {
    const std::string header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 4\n";
    Bytes bytes(header.begin(), header.end());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t mantissa = y == 0 ? 200 : 40;
            bytes.insert(bytes.end(), {mantissa, mantissa, static_cast<std::uint8_t>(mantissa + 30), 129});
        }
    }
    return bytes;
}

std::uint32_t crc32_of(ByteSpan bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

Bytes checker_png() {
    const Bytes pixels{255, 255, 255, 255, 30, 30, 30, 255, 30, 30, 30, 255, 255, 255, 255, 255};
    return image::encode_png(pixels, {2, 2}).value();
}

void add_textures(three_d::ThreeDFrame& frame) {
    frame.textures.push_back({checker_id, document::TextureImageFormat::Png, SharedBytes(checker_png())});
    frame.textures.push_back(
        {environment_id, document::TextureImageFormat::RadianceHdr, SharedBytes(radiance_environment())});
    frame.render_settings.environment_texture = environment_id;
    for (three_d::DrawBatch& batch : frame.draw_batches) batch.environment_texture = environment_id;
}

/// Every kind of surface: a textured backdrop, glass, a flat text with its glow, and a bright light source.
SceneBuilder every_surface() {
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 150, 80, {});
    for (auto& vertex : scene.frame.vertices) vertex.texture_flags = {1, 1, 1, 0};
    scene.frame.draw_batches.back().base_color_texture = checker_id;
    scene.quad({-60, 0, 100}, 35, 30, {.color = {1, 1, 1, 1}, .roughness = 0.1f, .transmission = 1, .caster = 0});
    scene.cast_last_quad();
    scene.quad({60, -20, 60}, 40, 20, {.color = {1, 1, 1, 1}});
    for (std::size_t i = scene.frame.vertices.size() - 4; i < scene.frame.vertices.size(); ++i) {
        scene.frame.vertices[i].material.w = 1;
    }
    scene.frame.draw_batches.back().uses_text_surface = true;
    scene.frame.draw_batches.back().surface_entity = text_entity;
    scene.quad({60, -20, 59}, 50, 30, {.color = {1, 0.6f, 0.2f, 1}});
    for (std::size_t i = scene.frame.vertices.size() - 4; i < scene.frame.vertices.size(); ++i) {
        scene.frame.vertices[i].material = {4, 2, 0, 2};
    }
    scene.frame.draw_batches.back().uses_text_surface = true;
    scene.frame.draw_batches.back().surface_entity = text_entity;
    scene.frame.draw_batches.back().glow = true;
    scene.quad({90, 40, 40}, 6, 6, {.lit = false, .emissive = {1, 1, 1, 9000}});
    scene.directional_light({0.3f, 0.2f, -1}, 0);

    vector::SceneBuilder text;
    text.fill(vector::Shape(Rect{8, 8, 56, 24}), {}, vector::Color{1, 1, 1, 1});
    scene.frame.text_surfaces.push_back({text.finish(), text_entity, 64, 32});
    add_textures(scene.frame);
    return scene;
}

void switch_everything_on(document::RenderSettings3d& s) {
    s.bloom_enabled = true;
    s.screen_space_reflections = true;
    s.screen_space_global_illumination = true;
    s.depth_of_field_enabled = true;
    s.focus_distance = 300;
    s.focus_range = 20;
    s.volumetric_lighting = true;
    s.chromatic_aberration = 3;
    s.pixel_size = 2;
    s.noise = 0.05f;
    s.temporal_antialiasing = true;
    s.soft_shadows = true;
    s.ambient_occlusion = 0.8f;
    s.hue_degrees = 20;
}

class ThreeDEffects : public corvane::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        state = std::make_unique<ThreeDGpuState>(create_three_d_gpu_resources(device));
    }

    Picture render(const three_d::ThreeDFrame& frame) {
        const gpu::Texture target = device.create_texture({.size = {200, 100}});
        const auto prepared = prepare_three_d_resources(*state, frame);
        EXPECT_TRUE(prepared) << renderer::format_render_error(prepared.error());
        const auto rendered = render_three_d_passes(*state, frame, fit_frame(frame.frame_size, {200, 100}), target,
                                                    RenderRegion::whole({200, 100}));
        EXPECT_TRUE(rendered) << renderer::format_render_error(rendered.error());
        const auto bytes = device.read_texture(target).value();
        return {Bytes(bytes.begin(), bytes.end()), 200, 100};
    }

    std::unique_ptr<ThreeDGpuState> state;
};

TEST_F(ThreeDEffects, EverySurfaceAndEffectDrawsCleanlyAndTheHistoryIsUsedOnTheNextFrame) {
    SceneBuilder scene = every_surface();
    const Picture plain = render(scene.frame);
    plain.keep("three_d_every_surface");
    // The text surface, its glow and the textured backdrop all show.
    EXPECT_GT(plain.at(121, 43)[0], 150) << "the white text";
    EXPECT_GT(plain.at(121, 36)[0], plain.at(121, 36)[2] + 40) << "inside its warm glow";

    switch_everything_on(scene.frame.render_settings);
    scene.frame.generation = 2;
    const Picture first = render(scene.frame);
    const auto& history = state->target_sets.begin()->second.history;
    ASSERT_TRUE(history.has_value());
    EXPECT_TRUE(history->valid);
    scene.frame.generation = 3;
    const Picture second = render(scene.frame);
    second.keep("three_d_every_effect");
    EXPECT_GT(corvane::test::largest_difference(plain.pixels, second.pixels), 40);
    EXPECT_EQ(state->composite_pipelines.size(), 2u) << "one composite for no effects, one for all";
}

three_d::Light positional_light(float kind, glm::vec3 position, glm::vec3 direction, float shadow) {
    three_d::Light light;
    light.kind_enabled_intensity_range = {kind, 1, 250, 1500};
    light.color = {1, 0.9f, 0.8f, 0};
    light.position = glm::vec4(position, 50);
    light.direction_angles = glm::vec4(direction, 25);
    light.shadow = {shadow, 1024, 0.002f, 0.5f};
    light.area = {80, 40, 0, 0};
    return light;
}

/// Every material layer and every kind of light and shadow, in the studio's light.
SceneBuilder every_material_and_light() {
    SceneBuilder scene;
    three_d::ThreeDFrame& frame = scene.frame;
    const auto last_quad = [&] { return std::span(frame.vertices).last(4); };
    scene.quad({0, 0, 0}, 150, 80, {.emissive = {0.1f, 0.05f, 0, 1000}});
    for (auto& vertex : last_quad()) vertex.texture_flags = {31, 1, 1, 0};
    three_d::DrawBatch& textured = frame.draw_batches.back();
    textured.base_color_texture = textured.metallic_roughness_texture = textured.normal_texture = checker_id;
    textured.emissive_texture = textured.occlusion_texture = checker_id;
    scene.quad({-50, 10, 60}, 40, 30, {.color = {0.3f, 0.6f, 0.9f, 1}, .roughness = 0.4f, .caster = 0});
    scene.cast_last_quad();
    for (auto& vertex : last_quad()) {
        vertex.shadow.z = 1;
        vertex.shadow.w = 0.2f;
        vertex.advanced = {0, 1, 400, 0};
    }
    // Turned away from the camera, so that its rim shows.
    scene.quad({-100, -50, 40}, 20, 15, {.color = {0.5f, 0.5f, 0.5f, 1}});
    for (auto& vertex : last_quad()) {
        vertex.stylized = {1, 0, 0, 0};
        vertex.fresnel_color = {0.2f, 0.5f, 1, 1};
        vertex.normal = {0.95f, 0, 0.3f};
    }
    scene.quad({50, 10, 80}, 35, 25, {.color = {0.9f, 0.5f, 0.4f, 1}, .roughness = 0.6f, .caster = 1});
    scene.cast_last_quad();
    for (auto& vertex : last_quad()) {
        vertex.advanced = {1, 0, 0, 0};
        vertex.subsurface_color = {1, 0.2f, 0.1f, 1};
        vertex.stylized = {0, 0.7f, 0.5f, 3};
    }
    frame.draw_batches.back().matcap_texture = checker_id;
    scene.quad({0, -50, 30}, 30, 15, {.color = {0, 0, 0, 0.5f}});
    for (auto& vertex : last_quad()) vertex.shadow.y = 1;

    frame.lights.push_back({.kind_enabled_intensity_range = {0, 1, 0.2f, 0}, .color = {0.6f, 0.7f, 1, 0}});
    frame.lights.push_back(positional_light(1, {-120, -60, 200}, {0, 0, 0}, three_d::no_shadow));
    frame.lights.push_back(positional_light(2, {80, -80, 300}, {-0.2f, 0.2f, -1}, three_d::traced_shadow));
    frame.lights.back().position.w = 12;
    frame.lights.back().direction_angles.w = 6;
    frame.lights.push_back(positional_light(5, {0, 60, 250}, {0, -0.3f, -1}, three_d::no_shadow));
    frame.lights.push_back(positional_light(4, {120, 50, 120}, {0, 0, 0}, three_d::traced_shadow));
    scene.directional_light({0.3f, 0.2f, -1}, 0);
    frame.lights.back().color.a = 2;
    frame.render_settings.soft_shadows = true;
    frame.render_settings.ambient_occlusion = 0.6f;
    frame.textures.push_back({checker_id, document::TextureImageFormat::Png, SharedBytes(checker_png())});
    return scene;
}

TEST_F(ThreeDEffects, TheShaderMadeForAFramesOwnFeaturesDrawsAsTheOneThatHasThemAll) {
    for (const auto& [name, scene] : {std::pair("three_d_every_surface_feature", every_surface()),
                                      std::pair("three_d_every_material_and_light", every_material_and_light())}) {
        state->uploaded_generation = 0;
        state->shadow_generation = 0;
        state->every_surface_feature = false;
        const Picture own = render(scene.frame);
        state->every_surface_feature = true;
        const Picture reference = render(scene.frame);
        reference.keep(name);
        EXPECT_LE(corvane::test::largest_difference(own.pixels, reference.pixels), 2) << name;
    }
}

TEST_F(ThreeDEffects, ASurfaceSeenAlongItsNormalIsLitAndNotBlack) {
    // A quad whose normal at every point leads to the camera, so the view and the normal line up everywhere and
    // their rounded dot product comes out a hair above 1 at many of its pixels.
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 90, 45, {.color = {0.8f, 0.8f, 0.8f, 1}, .roughness = 0.4f});
    for (three_d::VertexInput& vertex : scene.frame.vertices) {
        vertex.normal = scene.frame.camera.position - vertex.position;
    }
    scene.directional_light({0, 0, -1}, -2);
    const Picture picture = render(scene.frame);
    picture.keep("three_d_seen_along_normal");
    int black = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const corvane::test::Pixel pixel = picture.at(x, y);
            if (pixel[3] > 200 && std::max({pixel[0], pixel[1], pixel[2]}) < 10) ++black;
        }
    }
    EXPECT_EQ(black, 0) << "the lit grey quad has no black pixels";
}

TEST_F(ThreeDEffects, AMagnifiedTextureIsMixedSmoothlyFromTexelToTexel) {
    // The checker's texels span some fifty pixels across and twenty-five down here.
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 160, 80, {.color = {1, 1, 1, 1}, .lit = false});
    for (three_d::VertexInput& vertex : scene.frame.vertices) vertex.texture_flags = {1, 1, 1, 0};
    scene.frame.draw_batches.back().base_color_texture = checker_id;
    scene.frame.textures.push_back({checker_id, document::TextureImageFormat::Png, SharedBytes(checker_png())});
    const Picture picture = render(scene.frame);
    picture.keep("three_d_magnified_texture");

    const auto covered = [&](int x, int y) { return picture.alpha_at(x, y) == 255; };
    int left = 0, right = 199, top = 0, bottom = 99;
    while (left < 100 && !covered(left, 50)) ++left;
    while (right > 100 && !covered(right, 50)) --right;
    while (top < 50 && !covered(100, top)) ++top;
    while (bottom > 50 && !covered(100, bottom)) --bottom;
    ASSERT_GT(right - left, 80);
    // Through the middle of the upper row of texels, from the light texel's centre to the dark one's, every pixel
    // is a little darker than the last, as a bilinear mix makes it; blocks hold their value and then jump.
    for (const int y : {top + (bottom - top) / 4 - 2, top + (bottom - top) / 4 + 2}) {
        std::vector<int> row;
        for (int x = left + 2; x <= right - 2; ++x) row.push_back(picture.at(x, y)[0]);
        const auto lightest = std::ranges::max_element(row) - row.begin();
        const auto darkest = std::ranges::min_element(row) - row.begin();
        ASSERT_LT(lightest + 20, darkest) << "row " << y;
        const double mean_step = double(row[lightest] - row[darkest]) / double(darkest - lightest);
        for (auto x = lightest + 2; x < darkest - 1; ++x) {
            EXPECT_LT(row[x], row[x - 1]) << "row " << y << ", pixel " << left + 2 + x;
            EXPECT_LE(row[x - 1] - row[x], 2 * mean_step) << "row " << y << ", pixel " << left + 2 + x;
        }
    }
}

TEST_F(ThreeDEffects, ATextureThatDoesNotDecodeFailsTheFrameWithItsId) {
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 50, 50, {});
    scene.frame.textures.push_back({255, document::TextureImageFormat::Png, SharedBytes(Bytes{1, 2, 3})});
    const auto prepared = prepare_three_d_resources(*state, scene.frame);
    ASSERT_FALSE(prepared);
    EXPECT_THAT(renderer::format_render_error(prepared.error()),
                testing::StartsWith("render failed: invalid 3D texture 00000000000000ff: "));
}

TEST_F(ThreeDEffects, ATextureBeyondTheDeviceLimitIsRefusedBeforeItIsDecoded) {
    // A PNG whose header claims more pixels than the device holds, with a few pixels behind it.
    Bytes header = checker_png();
    const std::uint32_t huge = __builtin_bswap32(device.max_texture_size() + 1);
    std::memcpy(header.data() + 16, &huge, 4);
    const std::uint32_t crc = __builtin_bswap32(crc32_of({header.data() + 12, 17}));
    std::memcpy(header.data() + 29, &crc, 4);
    SceneBuilder scene;
    scene.quad({0, 0, 0}, 50, 50, {});
    scene.frame.textures.push_back({7, document::TextureImageFormat::Png, SharedBytes(std::move(header))});
    const auto prepared = prepare_three_d_resources(*state, scene.frame);
    ASSERT_FALSE(prepared);
    EXPECT_TRUE(std::holds_alternative<renderer::render_errors::TextureSizeExceeded>(prepared.error()))
        << renderer::format_render_error(prepared.error());
}

} // namespace
} // namespace corvane::three_d_gpu
