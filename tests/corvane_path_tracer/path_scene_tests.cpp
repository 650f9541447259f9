#include "corvane_base/fnv.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_path_tracer/path_scene.hpp"
#include "corvane_path_tracer/ray_queries.hpp"
#include "corvane_three_d/path_traced_triangles.hpp"
#include "corvane_three_d/surface_attributes.hpp"
#include "tracer_fixture.hpp"

#include <fmt/format.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace corvane::path_tracer {
namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

TEST(Hierarchy, SplitsAtTheMedianIntoLeavesOfSixAtMost) {
    PathScene six;
    for (int i = 0; i < 3; ++i) add_square(six, float(i), 1);
    build_hierarchy(six);
    ASSERT_EQ(six.nodes.size(), 1u);
    EXPECT_EQ(six.nodes[0].count, 6u);

    PathScene seven = six;
    seven.triangles.push_back(seven.triangles.front());
    build_hierarchy(seven);
    ASSERT_EQ(seven.nodes.size(), 3u);
    EXPECT_EQ(seven.nodes[0].count, 0u);
    EXPECT_EQ(seven.nodes[seven.nodes[0].left].count, 3u);
    EXPECT_EQ(seven.nodes[seven.nodes[0].right].count, 4u);
}

TEST(Hierarchy, FindsTheSameHitsAsASearchOfEveryTriangle) {
    const PathScene scene = random_scene(3000, 5);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-150, 150);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 origin{place(random), place(random), place(random)};
        const glm::vec3 direction = glm::normalize(glm::vec3{place(random), place(random), place(random)});
        const Ray ray{origin, direction};
        const auto fast = closest_hit(scene, ray, std::numeric_limits<float>::infinity());
        const auto slow = closest_hit_without_hierarchy(scene, ray, std::numeric_limits<float>::infinity());
        ASSERT_EQ(fast.has_value(), slow.has_value()) << "ray " << i;
        if (!fast) continue;
        ++hits;
        EXPECT_EQ(fast->t, slow->t);
        EXPECT_EQ(fast->normal, slow->normal);
    }
    EXPECT_GT(hits, 1000);
}

TEST(RayQueries, IgnoreParallelAndTooCloseSurfaces) {
    PathScene scene;
    add_square(scene, 0, 10);
    build_hierarchy(scene);
    EXPECT_FALSE(closest_hit(scene, {{0, 0, 5}, {1, 0, 0}}, 100));
    EXPECT_FALSE(closest_hit(scene, {{0, 0, 0.001f}, {0, 0, -1}}, 100));
    const auto hit = closest_hit(scene, {{0, 0, 5}, {0, 0, -1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->t, 5);
    EXPECT_NEAR(hit->base_color.r, 0.6038f, 1e-3) << "colours are interpolated in linear light";
}

// The square's corners run so that their cross product points along +z: the raster shows it as a front face to a camera
// on the −z side only.
TEST(RayQueries, MeetASingleSidedSurfaceFromBehindOnlyAsItsShadow) {
    PathScene scene;
    add_square(scene, 0, 10);
    for (PathTriangle& triangle : scene.triangles) triangle.double_sided = false;
    build_hierarchy(scene);
    const Ray from_front{{0, 0, -5}, {0, 0, 1}}, from_behind{{0, 0, 5}, {0, 0, -1}};
    EXPECT_TRUE(closest_hit(scene, from_front, 100, Sides::Shown));
    EXPECT_FALSE(closest_hit(scene, from_behind, 100, Sides::Shown));
    EXPECT_FALSE(closest_hit_without_hierarchy(scene, from_behind, 100, Sides::Shown));
    EXPECT_TRUE(closest_hit(scene, from_behind, 100, Sides::Both)) << "it casts its shadow from both sides";
    for (PathTriangle& triangle : scene.triangles) triangle.double_sided = true;
    EXPECT_TRUE(closest_hit(scene, from_behind, 100, Sides::Shown));
}

// Rays aimed at the diagonal that two triangles of a quad share never fall through between them, wherever the quad
// lies and however it is turned: the textured box showed a line of dark specks along it.
TEST(RayQueries, NoRayPassesBetweenTrianglesThatShareAnEdge) {
    struct Quad {
        glm::vec3 centre, right, down;
    };
    for (const auto& [centre, right, down] :
         {Quad{{0, 0, 0}, {540, 0, 0}, {0, 540, 0}}, Quad{{960, 540, 0}, {540, 0, 0}, {0, 540, 0}},
          Quad{{5360, 1200, -40}, {380, 0, 380}, {0, 540, 0}}}) {
        PathScene scene;
        const auto at = [&](float x, float y) { return corner(centre + x * right + y * down); };
        scene.triangles.push_back({{at(-1, -1), at(1, -1), at(1, 1)}});
        scene.triangles.push_back({{at(-1, -1), at(1, 1), at(-1, 1)}});
        build_hierarchy(scene);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> along(-0.99f, 0.99f);
        const glm::vec3 eye = centre + glm::vec3{-70, 13, 1900};
        int misses = 0;
        for (int i = 0; i < 20000; ++i) {
            const float s = along(random);
            const glm::vec3 target = centre + s * right + s * down;
            misses += !closest_hit(scene, {eye, glm::normalize(target - eye)}, infinity);
        }
        EXPECT_EQ(misses, 0) << "about " << centre.x << ", " << centre.y;
    }
}

PathLight light_above() {
    PathLight light;
    light.kind = std::uint8_t(PathLightKind::Point);
    light.enabled = true;
    light.intensity = 650;
    light.range = 1000;
    light.color = glm::vec3{1.0f};
    light.position = {0, 0, 100};
    return light;
}

PathHit rough_white_surface() {
    PathHit surface;
    surface.base_color = glm::vec3{1.0f};
    surface.roughness = 1;
    return surface;
}

TEST(DirectLight, PassesHalfThroughEachHalfTransparentOccluder) {
    const PathLight light = light_above();
    const PathHit surface = rough_white_surface();
    const auto light_through = [&](int occluders, float alpha = 0.5f) {
        PathScene scene;
        add_square(scene, 0, 50);
        for (int i = 0; i < occluders; ++i) add_square(scene, 10.0f + 10.0f * float(i), 50, alpha);
        build_hierarchy(scene);
        std::uint64_t random = 1;
        return direct_light(scene, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, surface, light, random).r;
    };
    const float open = light_through(0);
    ASSERT_GT(open, 0);
    EXPECT_FLOAT_EQ(light_through(1) / open, 0.5f);
    EXPECT_FLOAT_EQ(light_through(6) / open, 1.0f / 64);
    EXPECT_EQ(light_through(7), 0);
    // Shadow rays give up after eight surfaces: the ninth does not dim the light.
    EXPECT_NEAR(light_through(9, 0.3f) / open, std::pow(0.7f, 8.0f), 1e-5f);
}

// The shadow rays take a surface as the raster shadows do: glass lets through its transmitted share, a metal none.
TEST(DirectLight, PassesThroughGlassWhatItDoesNotHoldBack) {
    const PathLight light = light_above();
    const PathHit surface = rough_white_surface();
    const auto light_through = [&](std::optional<document::Material3d> occluder) {
        three_d::ThreeDFrame frame;
        const auto add_square = [&](float z, const document::Material3d& material) {
            const auto attributes = three_d::surface_attributes(material, {0.8f, 0.8f, 0.8f, 1}, 1);
            const auto first = static_cast<std::uint32_t>(frame.vertices.size());
            for (const glm::vec2 at : {glm::vec2{-50, -50}, glm::vec2{50, -50}, glm::vec2{50, 50}, glm::vec2{-50, 50}})
                frame.vertices.push_back(three_d::make_vertex(attributes, {at, z}, {0, 0, 1}));
            for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame.indices.push_back(first + i);
        };
        add_square(0, {});
        if (occluder) add_square(10, *occluder);
        PathScene scene;
        three_d::PathTracedTriangles triangles(frame);
        while (auto triangle = triangles.next()) scene.triangles.push_back({triangle->corners});
        build_hierarchy(scene);
        std::uint64_t random = 1;
        return direct_light(scene, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, surface, light, random).r;
    };
    const auto material = [](document::ShadingModel3d model, float transmission, float metallic) {
        document::Material3d m;
        m.shading_model = model;
        m.transmission = transmission;
        m.metallic = metallic;
        return m;
    };
    using enum document::ShadingModel3d;
    const float open = light_through(std::nullopt);
    ASSERT_GT(open, 0);
    EXPECT_FLOAT_EQ(light_through(material(Physical, 1, 0)) / open, 1);
    EXPECT_FLOAT_EQ(light_through(material(Physical, 0.5f, 0)) / open, 0.5f);
    EXPECT_EQ(light_through(material(Physical, 1, 1)), 0) << "a metal is never clear";
    EXPECT_EQ(light_through(material(Physical, 0, 0)), 0);
    EXPECT_FLOAT_EQ(light_through(material(Lambert, 1, 1)) / open, 1) << "a Lambert surface is never metallic";
}

TEST(Camera, FallsBackWhenLookingAlongTheVerticalAndFailsWithoutDirection) {
    three_d::FrameCamera camera;
    camera.position = {0, 0, 0};
    camera.target = {0, 10, 0};
    const auto basis = path_camera(camera, {800, 600}, {});
    ASSERT_TRUE(basis);
    EXPECT_EQ(basis->right, glm::vec3(0, 0, -1));
    EXPECT_EQ(basis->down, glm::vec3(1, 0, 0));
    camera.target = camera.position;
    const auto degenerate = path_camera(camera, {800, 600}, {});
    ASSERT_FALSE(degenerate);
    EXPECT_EQ(degenerate.error(),
              renderer::RenderError{renderer::render_errors::Rendering{"3D camera basis is degenerate"}});
}

TEST(Random, IsXorshiftStar) {
    std::uint64_t state = 1;
    const float first = next_random(state);
    EXPECT_EQ(state, 33554433u);
    EXPECT_EQ(first, 4711630 * 0x1p-24f);
}

} // namespace
} // namespace corvane::path_tracer

namespace corvane::path_tracer {
namespace {

float linear(float encoded) {
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

/// A 2 x 2 texture whose left column is `left` and right column `right`, as the document embeds it.
document::WireTexture two_by_two(std::array<std::uint8_t, 4> left, std::array<std::uint8_t, 4> right) {
    Bytes pixels;
    for (int row = 0; row < 2; ++row) {
        pixels.insert(pixels.end(), left.begin(), left.end());
        pixels.insert(pixels.end(), right.begin(), right.end());
    }
    SharedBytes png(image::encode_png(pixels, {2, 2}).value());
    return {fnv1a(png.span()), document::TextureImageFormat::Png, png};
}

/// A 100-unit square facing the camera along -z, mapped once by its texture coordinates, with the textures of its
/// material's slots.
struct TexturedSquare {
    document::Material3d material;
    three_d::ThreeDFrame frame;

    Result<std::optional<PathScene>, renderer::RenderError> scene() {
        const auto attributes = three_d::surface_attributes(material, {0.8f, 0.8f, 0.8f, 1}, 1);
        const std::array<glm::vec2, 4> corners{glm::vec2{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (const glm::vec2 corner : corners) {
            frame.vertices.push_back(three_d::make_vertex(attributes, {corner, 0}, {0, 0, 1}));
            frame.vertices.back().uv = corner / 100.0f;
        }
        frame.indices = {0, 1, 2, 0, 2, 3};
        frame.draw_batches.push_back({.base_color_texture = material.base_color_texture,
                                      .metallic_roughness_texture = material.metallic_roughness_texture,
                                      .normal_texture = material.normal_texture,
                                      .emissive_texture = material.emissive_texture,
                                      .occlusion_texture = material.occlusion_texture,
                                      .first_index = 0,
                                      .index_count = 6});
        frame.camera = {.position = {50, 50, 100}, .target = {50, 50, 0}};
        return assemble_path_scene(frame, {});
    }

    std::optional<PathHit> hit_at(glm::vec2 at) {
        const auto assembled = scene();
        if (!assembled || !*assembled) return std::nullopt;
        return closest_hit(**assembled, {{at, 10}, {0, 0, -1}}, infinity);
    }
};

TEST(Textures, SampleEveryMaterialMapAtTheHitAsTheRasterPathDoes) {
    const auto red_green = two_by_two({255, 0, 0, 255}, {0, 255, 0, 128});
    const auto data = two_by_two({64, 128, 192, 255}, {64, 128, 192, 255});
    // A normal map that leans every normal halfway along the tangent, +x.
    const auto leaning = two_by_two({218, 128, 218, 255}, {218, 128, 218, 255});
    const glm::vec2 left{25, 50}, right{75, 50};

    TexturedSquare plain;
    const PathHit untextured = plain.hit_at(left).value();
    EXPECT_NEAR(untextured.base_color.r, linear(0.8f), 1e-5f);

    TexturedSquare colour;
    colour.frame.textures = {red_green};
    colour.material.base_color_texture = red_green.id;
    const PathHit on_red = colour.hit_at(left).value();
    EXPECT_NEAR(on_red.base_color.r, linear(0.8f), 1e-5f) << "the sRGB texel is decoded, then tints the colour";
    EXPECT_NEAR(on_red.base_color.g, 0, 1e-5f);
    EXPECT_EQ(on_red.alpha, 1);
    const PathHit on_green = colour.hit_at(right).value();
    EXPECT_NEAR(on_green.base_color.g, linear(0.8f), 1e-5f);
    EXPECT_NEAR(on_green.base_color.r, 0, 1e-5f);
    EXPECT_NEAR(on_green.alpha, 128 / 255.0f, 1e-5f) << "its alpha thins the coverage";
    // Halfway between the columns' centres the texels blend; across u the map repeats.
    const PathHit between = colour.hit_at({50, 50}).value();
    EXPECT_NEAR(between.base_color.r, linear(0.8f) * linear(0.5f), 1e-4f);
    const PathHit wrapped = colour.hit_at({1, 50}).value();
    EXPECT_GT(wrapped.base_color.g, 0.05f) << "the left edge blends with the right column";

    TexturedSquare maps;
    maps.frame.textures = {data, leaning};
    maps.material.metallic = 1;
    maps.material.roughness = 0.5f;
    maps.material.emissive = {1, 1, 1, 1};
    maps.material.metallic_roughness_texture = data.id;
    maps.material.emissive_texture = data.id;
    maps.material.occlusion_texture = data.id;
    maps.material.occlusion_strength = 0.5f;
    maps.material.normal_texture = leaning.id;
    const PathHit mapped = maps.hit_at(left).value();
    EXPECT_NEAR(mapped.roughness, 0.5f * 128 / 255, 1e-5f) << "roughness from green";
    EXPECT_NEAR(mapped.metallic, 192 / 255.0f, 1e-5f) << "metallic from blue";
    EXPECT_NEAR(mapped.emission.r, linear(64 / 255.0f), 1e-5f);
    EXPECT_NEAR(mapped.emission.b, linear(192 / 255.0f), 1e-5f);
    EXPECT_NEAR(mapped.occlusion, 1 - 0.5f * (1 - 64 / 255.0f), 1e-5f) << "red, at the map's strength";
    EXPECT_NEAR(mapped.normal.x, mapped.normal.z, 0.02f) << "leant halfway towards the tangent";
    EXPECT_GT(mapped.normal.x, 0.6f);
    EXPECT_EQ(untextured.occlusion, 1);

    maps.material.lighting_enabled = false;
    maps.frame.vertices.clear();
    maps.frame.draw_batches.clear();
    EXPECT_NEAR(maps.hit_at(left).value().emission.b, 1, 1e-5f) << "unlit, the emissive colour stands untinted";
}

// Texel centres of a map of one red and one green column sit at u 0.25 and 0.75; each wrap reads the coordinates
// beyond the map its own way, along either axis, wherever they lie.
TEST(Textures, EachWrapReadsCoordinatesBeyondTheMapItsOwnWayAlongEitherAxis) {
    const PathTexture across{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    const PathTexture down{1, 2, {255, 0, 0, 255, 0, 255, 0, 255}};
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, half{0.5f, 0.5f, 0, 1};
    using enum document::TextureWrap3d;
    const struct {
        document::TextureWrap3d wrap;
        float at;
        glm::vec4 seen;
    } cases[] = {
        {Repeat, 3.25f, red},           {Repeat, -0.25f, green},      {Repeat, 0, half},
        {MirroredRepeat, 1.25f, green}, {MirroredRepeat, 1.75f, red}, {MirroredRepeat, -0.25f, red},
        {MirroredRepeat, 2.25f, red},   {MirroredRepeat, 1, green},   {MirroredRepeat, 0, red},
        {ClampToEdge, 9, green},        {ClampToEdge, -7, red},       {ClampToEdge, 1, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.wrap) << " at " << c.at);
        EXPECT_EQ(sample_texture(across, {c.at, 0.5f}, {c.wrap, ClampToEdge}), c.seen);
        EXPECT_EQ(sample_texture(down, {0.5f, c.at}, {ClampToEdge, c.wrap}), c.seen);
    }
    EXPECT_EQ(sample_texture(across, {3.25f, -7}), red) << "by default, repeating across u and clamped along v";
    EXPECT_EQ(sample_texture(across, {0, 0.5f}), half) << "the edge blends with the other side";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(sample_texture(across, {nan, infinity}), half) << "read at 0";
    for (const auto wrap : {Repeat, MirroredRepeat, ClampToEdge})
        for (const float far : {1e30f, -1e30f, 3e38f}) {
            const glm::vec4 texel = sample_texture(across, {far, far}, {wrap, wrap});
            EXPECT_NEAR(texel.r + texel.g, 1, 1e-5f) << far;
        }
}

TEST(Textures, AnUndecodableTextureFailsTheFrameAsInTheRasterPath) {
    TexturedSquare broken;
    const SharedBytes bytes(Bytes{1, 2, 3});
    broken.frame.textures = {{fnv1a(bytes.span()), document::TextureImageFormat::Png, bytes}};
    broken.material.base_color_texture = broken.frame.textures[0].id;
    const auto scene = broken.scene();
    ASSERT_FALSE(scene);
    const auto* failure = std::get_if<renderer::render_errors::Rendering>(&scene.error());
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->message.starts_with(fmt::format("invalid 3D texture {:016x}: ", broken.frame.textures[0].id)))
        << failure->message;
}

} // namespace
} // namespace corvane::path_tracer
