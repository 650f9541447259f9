#include "corvane_export/export_frame.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace corvane::test {
namespace {

using namespace document;

constexpr std::uint32_t side = 48;

/// A grey diffuse square filling the middle of the frame, seen head-on, with nothing of the post-processing that
/// only the raster path has (bloom, vignette, contact shading).
Project diffuse_square() {
    Project project = head_on_3d_project(side);

    Entity square = new_shape_entity(
        {RectangleGeometry{{side - 16.0f, side - 16.0f}}, WireFill{{0.5f, 0.5f, 0.5f, 1}, SolidPaint{}}, {}});
    square.transform.position = {8, 8};
    const EntityID id{Uuid{9, 1}};
    project.entities.insert(id, square);
    project.hierarchy.push_back(id);
    Entity3d state;
    state.geometry = PlaneGeometry3d{};
    state.material.roughness = 1;
    state.material.metallic = 0;
    project.entities_3d.insert(id, state);
    return project;
}

Light3d light_of(LightKind3d kind, float intensity, Color color = {1, 1, 1, 1}) {
    Light3d light;
    light.kind = kind;
    light.intensity = intensity;
    light.color = color;
    light.direction = {0, 0, -1};
    light.casts_shadows = false;
    return light;
}

struct Lighting {
    const char* name;
    std::vector<Light3d> lights;
    float exposure_stops = 0;
    /// The studio's intensity and turn.
    float environment = 0;
    float turn_degrees = 0;
    /// Grading of the tone-mapped colour: hue, saturation, contrast, vignette and brightness.
    std::array<float, 5> grading{0, 1, 1, 0, 0};
};

std::array<int, 3> pixel(const renderer::RgbaFrame& frame, std::uint32_t x, std::uint32_t y) {
    const std::size_t at = 4 * (std::size_t{y} * side + x);
    return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2]};
}

TEST(TracedAgainstRaster, ADiffuseSurfaceUnderAKnownLightShowsTheSameInBoth) {
    auto created = renderer::create_headless_renderer();
    ASSERT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = std::move(*created);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const exporting::RayTracingSettings traced{.seed = 7, .samples_per_pixel = 4, .max_bounces = 2, .denoise = false};

    const std::vector<Lighting> cases{
        {"a white directional light", {light_of(LightKind3d::Directional, 1000)}},
        {"a coloured directional light", {light_of(LightKind3d::Directional, 1300, {1, 0.6f, 0.3f, 1})}},
        {"an ambient light beside a directional one",
         {light_of(LightKind3d::Ambient, 0.4f), light_of(LightKind3d::Directional, 500)}},
        {"a light exposed one stop up", {light_of(LightKind3d::Directional, 400)}, 1},
        {"the studio alone, turned", {}, 0, 1.2f, 120},
        {"the studio beside a light", {light_of(LightKind3d::Directional, 500)}, 0, 1},
        {"a coloured light under grading",
         {light_of(LightKind3d::Directional, 2500, {1, 0.7f, 0.4f, 1})},
         0,
         0,
         0,
         {40, 0.4f, 1.15f, 0.8f, 0.05f}},
    };
    for (const Lighting& lighting : cases) {
        SCOPED_TRACE(lighting.name);
        Project project = diffuse_square();
        project.render_settings_3d.exposure_stops = lighting.exposure_stops;
        project.render_settings_3d.environment_intensity = lighting.environment;
        project.render_settings_3d.environment_rotation_degrees = lighting.turn_degrees;
        RenderSettings3d& look = project.render_settings_3d;
        std::tie(look.hue_degrees, look.saturation, look.contrast, look.vignette, look.brightness) =
            std::tuple_cat(lighting.grading);
        for (std::size_t i = 0; i < lighting.lights.size(); ++i)
            project.lights_3d.insert(LightID{Uuid{5, i + 1}}, lighting.lights[i]);

        const auto raster = exporting::render_export_frame(renderer, &project, side, side, {}, {}, {}, 0);
        const auto path_traced = exporting::render_export_frame(renderer, &project, side, side, traced, {}, {}, 0);
        ASSERT_TRUE(raster && path_traced);
        // The middle, and a corner of the square, where a vignette darkens it.
        for (const auto& [x, y] : {std::pair{side / 2, side / 2}, std::pair{10u, 10u}}) {
            const auto expected = pixel(*raster, x, y);
            const auto seen = pixel(*path_traced, x, y);
            EXPECT_GT(std::ranges::max(expected), 40) << "the square is lit";
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_LE(std::abs(seen[channel] - expected[channel]), 3)
                    << "at " << x << ", " << y << ", channel " << channel << ": traced " << seen[channel] << ", raster "
                    << expected[channel];
        }
    }
}

// A glowing shape lights what lies within its reach, but it is no light the author placed: the studio goes on lighting
// every other surface at its full weight, where a single glowing label once turned it down to a seventh and drew the
// rest of a model black.
TEST(TracedAgainstRaster, AGlowingShapeLeavesTheStudioLightingEverythingElse) {
    auto created = renderer::create_headless_renderer();
    ASSERT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = std::move(*created);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const exporting::RayTracingSettings traced{.seed = 7, .samples_per_pixel = 4, .max_bounces = 2, .denoise = false};

    Project plain = diffuse_square();
    plain.render_settings_3d.environment_intensity = 1;
    // A small glowing tile in a corner, out of the reach of its light at the square's middle.
    Project glowing = plain;
    Entity tile = new_shape_entity({RectangleGeometry{{6, 6}}, WireFill{{0.2f, 0.2f, 0.2f, 1}, SolidPaint{}}, {}});
    const EntityID id{Uuid{9, 2}};
    glowing.entities.insert(id, tile);
    glowing.hierarchy.push_back(id);
    Entity3d state;
    state.geometry = PlaneGeometry3d{};
    state.material.emissive = {1, 1, 1, 1};
    state.material.emissive_strength = 1;
    glowing.entities_3d.insert(id, state);

    for (const auto& settings : {std::optional<exporting::RayTracingSettings>{}, std::optional{traced}}) {
        SCOPED_TRACE(settings ? "traced" : "raster");
        const auto without = exporting::render_export_frame(renderer, &plain, side, side, settings, {}, {}, 0);
        const auto with = exporting::render_export_frame(renderer, &glowing, side, side, settings, {}, {}, 0);
        ASSERT_TRUE(without && with);
        const auto expected = pixel(*without, side / 2, side / 2);
        const auto seen = pixel(*with, side / 2, side / 2);
        EXPECT_GT(std::ranges::max(expected), 40) << "the studio lights the square";
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(seen[channel] - expected[channel]), 3)
                << "channel " << channel << ": beside the glow " << seen[channel] << ", alone " << expected[channel];
    }
}

/// Columns and rows [first, end) of a frame.
struct Window {
    std::uint32_t left = 0, top = 0, right = side, bottom = side;
};

/// The mean linear colour of the pixels of a window where a frame differs from the picture without its traced
/// entities, over those where either frame does.
struct DrawnLight {
    std::array<double, 3> raster{};
    std::array<double, 3> traced{};
};

double linear_channel(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance_of(const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

DrawnLight drawn_light(const renderer::RgbaFrame& base, const renderer::RgbaFrame& raster,
                       const renderer::RgbaFrame& traced, Window window) {
    constexpr int drawn = 4;
    const auto differs = [&](const renderer::RgbaFrame& frame, std::size_t at) {
        for (std::size_t channel = 0; channel < 3; ++channel)
            if (std::abs(int{frame.pixels[at + channel]} - int{base.pixels[at + channel]}) > drawn) return true;
        return false;
    };
    DrawnLight light;
    std::size_t count = 0;
    for (std::size_t at = 0; at < base.pixels.size(); at += 4) {
        const std::size_t x = at / 4 % side, y = at / 4 / side;
        if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) continue;
        if (!differs(raster, at) && !differs(traced, at)) continue;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            light.raster[channel] += linear_channel(raster.pixels[at + channel]);
            light.traced[channel] += linear_channel(traced.pixels[at + channel]);
        }
        ++count;
    }
    for (std::size_t channel = 0; count > 0 && channel < 3; ++channel) {
        light.raster[channel] /= double(count);
        light.traced[channel] /= double(count);
    }
    return light;
}

Entity3d shaded(EntityGeometry3d geometry, Material3d material, float z = 0, float depth = 0) {
    Entity3d state;
    state.geometry = geometry;
    state.position_z = z;
    state.extrusion_depth = depth;
    state.material = material;
    return state;
}

void add_shape(Project& project, std::uint64_t id, ShapeGeometry geometry, Color color, Position at, Entity3d state) {
    Entity shape = new_shape_entity({geometry, WireFill{color, SolidPaint{}}, {}});
    shape.transform.position = at;
    const EntityID entity{Uuid{9, id}};
    project.entities.insert(entity, shape);
    project.hierarchy.push_back(entity);
    project.entities_3d.insert(entity, state);
}

/// A copper sphere under a point light beside the studio: it takes the light's highlight in its own colour and
/// mirrors the studio as the raster's image lighting does.
Project metal_sphere() {
    Project project = diffuse_square();
    project.entities_3d.clear();
    project.entities.clear();
    project.hierarchy.clear();
    project.render_settings_3d.environment_intensity = 1;
    add_shape(project, 1, EllipseGeometry{{36, 36}}, {0.78f, 0.47f, 0.29f, 1}, {6, 6},
              shaded(SphereGeometry3d{}, {.metallic = 1, .roughness = 0.3f}, 0, 36));
    Light3d key = light_of(LightKind3d::Point, 2400, {1, 0.95f, 0.85f, 1});
    key.position = {8, 4, 60};
    key.range = 500;
    project.lights_3d.insert(LightID{Uuid{5, 1}}, key);
    project.lights_3d.insert(LightID{Uuid{5, 2}}, light_of(LightKind3d::Ambient, 0.25f));
    return project;
}

/// A clear pane before a coloured wall, under a light: the pane lets the wall through and a light on it shows only
/// its highlight, not a diffuse white face.
Project glass_pane() {
    Project project = diffuse_square();
    project.entities_3d.clear();
    project.entities.clear();
    project.hierarchy.clear();
    project.render_settings_3d.environment_intensity = 1;
    add_shape(project, 1, RectangleGeometry{{side / 2.0f, side - 8.0f}}, {0.2f, 0.45f, 0.9f, 1}, {4, 4},
              shaded(PlaneGeometry3d{}, {.roughness = 0.6f}, -20));
    add_shape(project, 2, RectangleGeometry{{side - 20.0f, side - 20.0f}}, {1, 1, 1, 1}, {10, 10},
              shaded(PlaneGeometry3d{}, {.roughness = 0.05f, .transmission = 1, .index_of_refraction = 1.5f}));
    project.lights_3d.insert(LightID{Uuid{5, 1}}, light_of(LightKind3d::Directional, 2400));
    return project;
}

/// A glowing disc in the dark, brighter than the bloom's threshold, so that its bloom spreads light round it.
Project glowing_disc() {
    Project project = diffuse_square();
    project.entities_3d.clear();
    project.entities.clear();
    project.hierarchy.clear();
    RenderSettings3d& settings = project.render_settings_3d;
    settings.bloom_enabled = true;
    settings.bloom_threshold = 0.8f;
    settings.bloom_intensity = 1.2f;
    settings.bloom_radius = 16;
    add_shape(project, 1, EllipseGeometry{{20, 20}}, {0.1f, 0.1f, 0.1f, 1}, {14, 14},
              shaded(PlaneGeometry3d{}, {.emissive = {0.2f, 0.9f, 1, 1}, .emissive_strength = 3000}));
    return project;
}

/// A dark card turned from the camera under the studio, wearing one material layer that the dark base leaves to show
/// on its own.
Project layered_card(Material3d layer) {
    Project project = diffuse_square();
    project.entities_3d.clear();
    project.entities.clear();
    project.hierarchy.clear();
    project.render_settings_3d.environment_intensity = 1;
    layer.roughness = 0.25f;
    Entity3d card = shaded(PlaneGeometry3d{}, layer);
    card.rotation_y = 60;
    add_shape(project, 1, RectangleGeometry{{side - 12.0f, side - 12.0f}}, {0.05f, 0.05f, 0.06f, 1}, {6, 6}, card);
    return project;
}

/// Two dark balls resting on a pale wall under the studio alone, with full contact shading: the wall darkens between
/// them. Dark, so that the little light they throw back at the wall leaves the shading to show.
Project balls_on_a_wall() {
    Project project = diffuse_square();
    project.entities_3d.clear();
    project.entities.clear();
    project.hierarchy.clear();
    project.render_settings_3d.environment_intensity = 1.5f;
    project.render_settings_3d.ambient_occlusion = 1;
    add_shape(project, 1, RectangleGeometry{{side - 8.0f, side - 8.0f}}, {0.8f, 0.8f, 0.8f, 1}, {4, 4},
              shaded(PlaneGeometry3d{}, {.roughness = 1}, -12));
    for (const std::uint64_t ball : {2, 3}) {
        add_shape(project, ball, EllipseGeometry{{20, 20}}, {0.2f, 0.2f, 0.2f, 1}, {ball == 2 ? 2.0f : 26.0f, 14},
                  shaded(SphereGeometry3d{}, {.roughness = 1}, -2, 20));
    }
    return project;
}

// Metals, glass, glowing surfaces and the layers over a surface carry a traced picture's light furthest from the
// raster's when their responses differ: each keeps the raster's mean light within a fifth and its colour near it.
TEST(TracedAgainstRaster, MetalsGlassGlowAndMaterialLayersKeepTheLightOfTheRaster) {
    auto created = renderer::create_headless_renderer();
    ASSERT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = std::move(*created);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const exporting::RayTracingSettings traced{.seed = 7, .samples_per_pixel = 16, .max_bounces = 4, .denoise = true};
    struct Case {
        const char* name;
        Project project;
        Window window{};
    };
    const std::vector<Case> cases{
        {"a copper sphere", metal_sphere()},
        {"a glass pane", glass_pane()},
        {"a glowing disc and its bloom", glowing_disc()},
        {"an iridescent film", layered_card({.iridescence = 1, .iridescence_thickness = 520})},
        {"a clear coat", layered_card({.clearcoat = 1, .clearcoat_roughness = 0.05f})},
        {"a rim", layered_card({.fresnel_color = {0.2f, 0.9f, 1, 1}, .fresnel_strength = 1})},
        // The wall between the balls.
        {"the contact shading of balls on a wall", balls_on_a_wall(), {22, 20, 26, 28}},
    };
    for (const auto& [name, project, window] : cases) {
        SCOPED_TRACE(name);
        const Project without = exporting::raster_base_project(project);
        const auto base = exporting::render_export_frame(renderer, &without, side, side, {}, {}, {}, 0);
        const auto raster = exporting::render_export_frame(renderer, &project, side, side, {}, {}, {}, 0);
        const auto path_traced = exporting::render_export_frame(renderer, &project, side, side, traced, {}, {}, 0);
        ASSERT_TRUE(base && raster && path_traced);
        const DrawnLight light = drawn_light(*base, *raster, *path_traced, window);
        const double expected = luminance_of(light.raster), seen = luminance_of(light.traced);
        EXPECT_GT(expected, 0.02) << "the scene is lit";
        EXPECT_NEAR(seen / expected, 1, 0.2) << "traced " << seen << ", raster " << expected;
        // And in its colour: no channel strays further than a quarter.
        for (std::size_t channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(light.traced[channel] / light.raster[channel], 1, 0.25)
                << "channel " << channel << ": traced " << light.traced[channel] << ", raster "
                << light.raster[channel];
        }
    }
}

// An unlit square, so that its back shows as bright as its front wherever it is drawn.
TEST(TracedAgainstRaster, BothLeaveOutTheFacesASingleSidedMaterialTurnsAway) {
    auto created = renderer::create_headless_renderer();
    ASSERT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = std::move(*created);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const exporting::RayTracingSettings traced{.seed = 7, .samples_per_pixel = 2, .max_bounces = 2, .denoise = false};
    struct Case {
        bool turned_away;
        bool double_sided;
        bool shown;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::string(c.turned_away ? "turned away" : "facing the camera") +
                     (c.double_sided ? ", double-sided" : ", single-sided"));
        Project project = diffuse_square();
        Entity3d& state = project.entities_3d.begin()->second;
        state.material.lighting_enabled = false;
        state.material.double_sided = c.double_sided;
        state.rotation_y = c.turned_away ? 180 : 0;
        const auto raster = exporting::render_export_frame(renderer, &project, side, side, {}, {}, {}, 0);
        const auto path_traced = exporting::render_export_frame(renderer, &project, side, side, traced, {}, {}, 0);
        ASSERT_TRUE(raster && path_traced);
        EXPECT_EQ(pixel(*raster, side / 2, side / 2)[0] > 60, c.shown) << "raster";
        EXPECT_EQ(pixel(*path_traced, side / 2, side / 2)[0] > 60, c.shown) << "traced";
    }
}

} // namespace
} // namespace corvane::test
