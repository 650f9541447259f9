#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// 3D: extruded outlines and type with bevels, primitives, the material models and the lights that show them.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

/// A camera square on to the canvas, from a little above, at the distance where the canvas fills the view.
Camera3d front_camera(Size canvas, float lift = 0) {
    const float distance = canvas.height / 2 / std::tan(22.5f * std::numbers::pi_v<float> / 180);
    return {.enabled = true,
            .position = {canvas.width / 2, canvas.height / 2 - lift, distance},
            .target = {canvas.width / 2, canvas.height / 2, 0},
            .field_of_view_degrees = 45,
            .near = 1,
            .far = 20000};
}

Entity3d extruded(float depth, float bevel, Material3d material, float z = 0) {
    return {.geometry = ExtrudedGeometry3d{},
            .position_z = z,
            .extrusion_depth = depth,
            .bevel_width = bevel,
            .bevel_segments = 4,
            .material = material};
}

Light3d light(std::string name, LightKind3d kind, Color color, float intensity, Vector3 position,
              Vector3 direction = {0, 0, -1}) {
    Light3d light;
    light.name = std::move(name);
    light.kind = kind;
    light.color = color;
    light.intensity = intensity;
    light.position = position;
    light.direction = direction;
    light.range = 5000;
    light.casts_shadows = kind != LightKind3d::Ambient;
    light.shadow_softness = 2;
    return light;
}

/// A light that only shows in what it lights and what reflects it: the key light's shadows are enough.
Light3d reflected(Light3d light) {
    light.casts_shadows = false;
    return light;
}

ProjectBuilder& ambient(ProjectBuilder& p, float intensity, Color color = hex(0xFFFFFF)) {
    Light3d fill = light("Fill", LightKind3d::Ambient, color, intensity, {0, 0, 0});
    fill.casts_shadows = false;
    return p.light(fill);
}

// A copper emblem with deep bevels turns under a spotlight, its ivory glyph standing proud of the face.
void copper_emblem(ProjectBuilder& p) {
    const Color teal = hex(0x062925), copper = hex(0xC8794A), ivory = hex(0xF6EBDD);
    std::vector<Position> hexagon;
    for (int corner = 0; corner < 6; ++corner) {
        const float angle = std::numbers::pi_v<float> / 3 * static_cast<float>(corner) - std::numbers::pi_v<float> / 2;
        hexagon.push_back({320 + 320 * std::cos(angle), 320 + 320 * std::sin(angle)});
    }
    p.background(teal)
        .camera_3d(front_camera(widescreen, 120), {.bloom_threshold = 1.2f, .bloom_intensity = 0.4f, .vignette = 0.35f})
        .shape("Emblem", {640, 160}, PolygonGeometry{hexagon}, copper)
        .three_d(extruded(90, 22, {.metallic = 1, .roughness = 0.32f, .clearcoat = 0.3f}))
        .shape("Glyph", {860, 340}, PolygonGeometry{{{0, 0}, {230, 140}, {0, 280}}}, ivory)
        .three_d(extruded(40, 10, {.roughness = 0.45f, .clearcoat = 0.6f}, 90))
        .group("Mark", {"Emblem", "Glyph"})
        .light(light("Key spot", LightKind3d::Spot, hex(0xFFF1D0), 2600, {600, -200, 1400}, {360, 740, -1400}))
        .light(light("Rim", LightKind3d::Point, hex(0x5EEAD4), 900, {1600, 300, 500}));
    ambient(p, 0.25f)
        .text("Title", {360, 900}, "HALVARD & CO.", 56, {1200, 70}, ivory)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(18)
        .clip("Mark drops in", "Mark", In, 0, 1.0, {offset(PositionY, -500, 0, ease::overshoot)})
        .clip("Title fades", "Title", In, 0.8, 0.8, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
    for (const char* part : {"Emblem", "Glyph"})
        p.clip(fmt::format("{} turns", part), part, Loop, 0, 60,
               {keys(RotationY, Add, {{0, -25.0f}, {0.5f, 25.0f}, {1, -25.0f}}, ease::glide),
                keys(RotationX, Add, {{0, 8.0f}, {0.5f, -8.0f}, {1, 8.0f}}, ease::glide)})
            .loop_every(4);
}

// Chrome letters rock back and forth so the light runs across their bevels.
void chrome_type(ProjectBuilder& p) {
    const Color sky = hex(0x0B1026), steel = hex(0xD6DEE8), pink = hex(0xFF5FA2);
    p.background(sky)
        .camera_3d(front_camera(widescreen, 60),
                   {.bloom_threshold = 1.4f, .bloom_intensity = 0.5f, .vignette = 0.3f, .environment_intensity = 0.7f})
        .rectangle("Horizon glow", {0, 560}, {1920, 520}, 0, pink)
        .fill_paint(linear_paint({0, 0}, {0, 520},
                                 {{0, hex(0xFF5FA2, 0.0f)}, {0.4f, hex(0xFF5FA2, 0.5f)}, {1, hex(0x7C3AED, 0.2f)}}))
        .text("Chrome word", {160, 340}, "CHROME", 300, {1600, 340}, steel)
        .text_weight(900)
        .text_alignment(TextAlignment::Center)
        .three_d(extruded(90, 12,
                          {.metallic = 1,
                           .roughness = 0.16f,
                           .clearcoat = 1,
                           .fresnel_color = hex(0xFF5FA2),
                           .fresnel_strength = 0.6f}))
        .light(light("Sun", LightKind3d::Directional, hex(0xFFE3F1), 4, {0, 0, 0}, {0.2f, 0.6f, -1}))
        // Chrome is what it reflects: a white strip above for the bright top, the horizon's pink from below and a
        // cold rim from the side, so that each face of the letters turns a different light to the viewer.
        .light(reflected(light("Sky strip", LightKind3d::Area, hex(0xFFFFFF), 2400, {960, -400, 900}, {0, 900, -900})))
        .light(reflected(light("Horizon bounce", LightKind3d::Point, hex(0xFF5FA2), 1800, {960, 1000, 500})))
        .light(reflected(light("Cold rim", LightKind3d::Point, hex(0x7DD3FC), 1400, {1900, 300, 300})));
    ambient(p, 0.25f, hex(0xC4B5FD))
        .clip("Word rocks", "Chrome word", Loop, 0, 60,
              {keys(RotationX, Add, {{0, -14.0f}, {0.5f, 14.0f}, {1, -14.0f}}, ease::glide),
               keys(RotationY, Add, {{0, 18.0f}, {0.5f, -18.0f}, {1, 18.0f}}, ease::glide)})
        .loop_every(4.5)
        .clip("Word arrives", "Chrome word", In, 0, 1.2, {keys(PositionZ, Add, {{0, -1400.0f}, {1, 0.0f}}, ease::snap)})
        .text("Tagline", {160, 760}, "EST. 1986  ·  SUMMER TOUR", 40, {1600, 56}, hex(0xFBCFE8))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(14)
        .clip("Tagline fades", "Tagline", In, 1.0, 0.8, {factor(Opacity, 0, 1)});
}

// Four spheres, one colour each, set in the four shading models side by side.
void material_study(ProjectBuilder& p) {
    const Color studio = hex(0xE8E4DE), ink = hex(0x2B2A28), grey = hex(0x7A756D);
    p.background(studio).camera_3d(front_camera(widescreen, 80), {.ambient_occlusion = 0.5f, .vignette = 0.15f});
    struct Sample {
        const char* label;
        std::uint32_t rgb;
        Material3d material;
    };
    const std::array samples{
        Sample{"Lambert", 0xE76F51, {.shading_model = ShadingModel3d::Lambert}},
        Sample{"Phong", 0x2A9D8F, {.shading_model = ShadingModel3d::Phong, .roughness = 0.25f}},
        Sample{"Physical", 0x264653, {.metallic = 0.2f, .roughness = 0.2f, .clearcoat = 1}},
        Sample{"Toon", 0xE9C46A, {.shading_model = ShadingModel3d::Toon}},
    };
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const float x = 200 + 400.0f * static_cast<float>(index);
        const std::string name = fmt::format("{} sphere", samples[index].label);
        Entity3d sphere{.geometry = SphereGeometry3d{}, .extrusion_depth = 320, .material = samples[index].material};
        p.ellipse(name, {x, 300}, {320, 320}, hex(samples[index].rgb))
            .three_d(sphere)
            .text(name + " label", {x, 700}, samples[index].label, 44, {320, 60}, ink)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .clip(name + " rises", name, In, 0.15 * index, 0.9,
                  {offset(PositionY, 160, 0, ease::overshoot), factor(Opacity, 0, 1)})
            .clip(name + " bobs", name, Loop, 1.0 + 0.15 * index, 60,
                  {keys(PositionZ, Add, {{0, 0.0f}, {0.5f, 120.0f}, {1, 0.0f}}, ease::glide)})
            .loop_every(2.4)
            .clip(name + " label fades", name + " label", In, 0.3 + 0.15 * index, 0.7, {factor(Opacity, 0, 1)});
    }
    p.clip("Physical polish", "Physical sphere", Loop, 1.0, 60,
           {keys(MaterialRoughness, Replace, {{0, 0.2f}, {0.5f, 0.7f}, {1, 0.2f}}, ease::glide)})
        .loop_every(3.0)
        .light(light("Key", LightKind3d::Area, hex(0xFFFFFF), 1400, {500, -100, 1000}, {400, 600, -1000}));
    ambient(p, 0.3f)
        .text("Heading", {200, 120}, "Four ways to shade a sphere", 56, {1500, 70}, ink)
        .text_weight(300)
        .text("Note", {200, 800}, "same light · same colour budget · different models", 30, {1500, 44}, grey);
}

// A glass prism turns in front of a wall of coloured bars and bends them.
void glass_prism(ProjectBuilder& p) {
    const Color dark = hex(0x0A0A12), white = hex(0xF8FAFC);
    const std::array bars{hex(0xEF4444), hex(0xF97316), hex(0xF59E0B), hex(0x84CC16), hex(0x22C55E), hex(0x14B8A6),
                          hex(0x06B6D4), hex(0x3B82F6), hex(0x6366F1), hex(0xA855F7), hex(0xEC4899)};
    p.background(dark).camera_3d(front_camera(widescreen, 40), {.bloom_threshold = 1.2f, .vignette = 0.3f});
    for (std::size_t index = 0; index < bars.size(); ++index) {
        const std::string name = fmt::format("Bar {}", index + 1);
        p.rectangle(name, {90 + 160.0f * static_cast<float>(index), 120}, {120, 840}, 60, bars[index])
            .three_d({.geometry = PlaneGeometry3d{}, .position_z = -300, .material = {.roughness = 0.6f}})
            .clip(name + " rises", name, In, 0.06 * index, 0.8, {offset(PositionY, 1000, 0, ease::snap)});
    }
    p.shape("Prism", {560, 170}, PolygonGeometry{{{400, 0}, {800, 700}, {0, 700}}}, hex(0xFFFFFF))
        .three_d(extruded(300, 20,
                          {.roughness = 0.03f,
                           .transmission = 1,
                           .index_of_refraction = 1.7f,
                           .thickness = 300,
                           .dispersion = 0.25f,
                           .fresnel_strength = 0.3f}))
        .clip("Prism arrives", "Prism", In, 0.5, 1.2, {keys(PositionZ, Add, {{0, 900.0f}, {1, 0.0f}}, ease::snap)})
        .light(light("Key", LightKind3d::Spot, hex(0xFFFFFF), 2400, {960, -300, 1400}, {0, 840, -1400}));
    ambient(p, 0.6f);
    p.clip("Prism turns", "Prism", Loop, 0, 60,
           {keys(RotationY, Add, {{0, -30.0f}, {0.5f, 30.0f}, {1, -30.0f}}, ease::glide)})
        .loop_every(5)
        .text("Title", {160, 980}, "REFRACTION", 40, {1600, 56}, white)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(24)
        .clip("Title fades", "Title", In, 1.2, 0.8, {factor(Opacity, 0, 1)});
}

// Soft toon blocks drop onto each other and bounce to rest.
void toon_blocks(ProjectBuilder& p) {
    const Color sky = hex(0xFFE8D6), ink = hex(0x5B2333);
    const std::array colors{hex(0xFF8FA3), hex(0x8EC5FF), hex(0xB8E986), hex(0xFFD166)};
    const std::array widths{520.0f, 420.0f, 320.0f, 220.0f};
    p.background(sky).camera_3d(front_camera(square, 260), {.ambient_occlusion = 0.4f, .vignette = 0});
    float top = 900;
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const std::string name = fmt::format("Block {}", index + 1);
        top -= 150;
        p.rectangle(name, {540 - widths[index] / 2, top}, {widths[index], 140}, 36, colors[index])
            .three_d(extruded(widths[index] * 0.7f, 18, {.shading_model = ShadingModel3d::Toon}))
            .clip(name + " drops", name, In, 0.3 + 0.45 * index, 0.9,
                  {keys(PositionY, Add,
                        {{0, -1100.0f}, {0.55f, 0.0f}, {0.7f, -50.0f}, {0.85f, 0.0f}, {0.93f, -12.0f}, {1, 0.0f}},
                        ease::glide),
                   keys(ScaleY, Multiply, {{0, 1.1f}, {0.55f, 1.1f}, {0.6f, 0.8f}, {0.75f, 1.04f}, {1, 1.0f}},
                        ease::glide)})
            .clip(name + " turns", name, Loop, 2.6, 60,
                  {keys(RotationY, Add, {{0, 0.0f}, {0.5f, index % 2 == 0 ? 24.0f : -24.0f}, {1, 0.0f}}, ease::glide)})
            .loop_every(2.4);
    }
    p.light(light("Sun", LightKind3d::Directional, hex(0xFFFFFF), 9, {0, 0, 0}, {-0.4f, 0.7f, -1}));
    ambient(p, 1.2f, hex(0xFFF1F5))
        .text("Title", {140, 940}, "stack it up", 56, {800, 70}, ink)
        .text_weight(700)
        .text_alignment(TextAlignment::Center);
}

// A glowing ring tumbles slowly in the dark round an open one, its light breathing.
void neon_ring(ProjectBuilder& p) {
    const Color void_color = hex(0x05030A), magenta = hex(0xFF2E93), cyan = hex(0x00E5FF);
    p.background(void_color)
        .camera_3d(front_camera(square),
                   {.bloom_threshold = 0.6f, .bloom_intensity = 1.6f, .bloom_radius = 30, .vignette = 0.4f})
        .shape("Outer ring", {190, 190}, ArcGeometry{{350, 350}, {350, 350}, -90, 360, 0.86f}, magenta)
        .three_d(extruded(
            40, 8,
            {.roughness = 0.3f, .emissive = magenta, .emissive_strength = 1500, .glow_radius = 8, .glow_intensity = 2}))
        .shape("Inner ring", {300, 300}, ArcGeometry{{240, 240}, {240, 240}, 30, 300, 0.8f}, cyan)
        .three_d(extruded(
            30, 6,
            {.roughness = 0.3f, .emissive = cyan, .emissive_strength = 1500, .glow_radius = 6, .glow_intensity = 2}))
        .light(light("Glow", LightKind3d::Point, hex(0xFF7AC6), 800, {540, 540, 300}));
    ambient(p, 0.1f);
    p.clip("Outer tumbles", "Outer ring", Loop, 0, 60,
           {keys(RotationX, Add, {{0, 0.0f}, {1, 360.0f}}, ease::linear),
            keys(RotationY, Add, {{0, 0.0f}, {1, 180.0f}}, ease::linear)})
        .loop_every(7)
        .clip("Inner tumbles", "Inner ring", Loop, 0, 60,
              {keys(RotationY, Add, {{0, 0.0f}, {1, -360.0f}}, ease::linear),
               keys(Rotation, Add, {{0, 0.0f}, {1, 6.283f}}, ease::linear)})
        .loop_every(5)
        .clip("Outer breathes", "Outer ring", Loop, 0, 60,
              {keys(MaterialEmissive, Replace, {{0, magenta}, {0.5f, hex(0x7A0F48)}, {1, magenta}}, ease::glide)})
        .loop_every(2)
        .text("Title", {140, 960}, "SIGNAL", 40, {800, 56}, hex(0xFFB3D9))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(28);
}

// Cards of iridescent film fan out and turn so their colour shifts with the angle.
void iridescent_cards(ProjectBuilder& p) {
    const Color deep = hex(0x101418), ink = hex(0xF1F5F9);
    const std::array films{hex(0xC4B5FD), hex(0x99F6E4), hex(0xFBCFE8), hex(0xFDE68A), hex(0xBFDBFE)};
    p.background(deep).camera_3d(front_camera(widescreen, 100), {.bloom_threshold = 0.9f, .vignette = 0.25f});
    for (int index = 0; index < 5; ++index) {
        const std::string name = fmt::format("Card {}", index + 1);
        const float spread = static_cast<float>(index - 2);
        Material3d film{.metallic = 0.75f,
                        .roughness = 0.3f,
                        .iridescence = 1,
                        .iridescence_thickness = 380 + 80.0f * index,
                        .fresnel_color = hex(0x9EE7FF),
                        .fresnel_strength = 0.4f};
        if (index == 2) {
            film.subsurface = 0.8f;
            film.subsurface_color = hex(0xFFB4A2);
        }
        p.rectangle(name, {780, 220}, {360, 520}, 32, films[static_cast<std::size_t>(index)])
            .three_d({.geometry = PlaneGeometry3d{}, .position_z = -40 * std::abs(spread), .material = film})
            .clip(name + " fans out", name, In, 0.2, 1.2,
                  {keys(PositionX, Add, {{0, 0.0f}, {1, 300 * spread}}, ease::overshoot),
                   keys(Rotation, Add, {{0, 0.0f}, {1, 0.12f * spread}}, ease::overshoot)})
            .clip(name + " turns", name, Loop, 1.4 + 0.12 * index, 60,
                  {keys(RotationY, Add, {{0, 0.0f}, {0.5f, 40.0f}, {1, 0.0f}}, ease::glide),
                   keys(RotationX, Add, {{0, 0.0f}, {0.5f, -12.0f}, {1, 0.0f}}, ease::glide)})
            .loop_every(3.2);
    }
    // Two coloured lights from either side, so that a card's sheen changes colour as it turns between them.
    p.light(light("Softbox", LightKind3d::Area, hex(0xFFFFFF), 1600, {960, -200, 1200}, {0, 740, -1200}))
        .light(reflected(light("Magenta kicker", LightKind3d::Point, hex(0xFF4FD8), 700, {200, 300, 500})))
        .light(reflected(light("Cyan kicker", LightKind3d::Point, hex(0x3EE6FF), 700, {1720, 700, 500})));
    ambient(p, 0.5f, hex(0xE0E7FF))
        .text("Title", {160, 880}, "Holographic", 64, {1600, 80}, ink)
        .text_weight(300)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(12)
        .clip("Title fades", "Title", In, 1.0, 0.8, {factor(Opacity, 0, 1)});
}

constexpr Piece pieces[] = {
    {"copper-emblem", "Copper Emblem", widescreen, 4, 2.0, Rank::Lead, copper_emblem},
    {"chrome-type", "Chrome Type", widescreen, 4.5, 1.6, Rank::Lead, chrome_type},
    {"material-study", "Material Study", widescreen, 5, 2.0, Rank::Catalogue, material_study},
    {"glass-prism", "Glass Prism", widescreen, 6, 2.2, Rank::Catalogue, glass_prism},
    {"toon-blocks", "Toon Blocks", square, 5, 2.6, Rank::Catalogue, toon_blocks},
    {"neon-ring", "Neon Ring", square, 7, 1.0, Rank::Catalogue, neon_ring},
    {"iridescent-cards", "Iridescent Cards", widescreen, 5, 2.2, Rank::Catalogue, iridescent_cards},
};

} // namespace

std::span<const Piece> three_d() { return pieces; }

} // namespace corvane::showcase::families
