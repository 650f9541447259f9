#include "corvane_three_d/draw_batches.hpp"
#include "corvane_three_d/frame_builder.hpp"
#include "corvane_three_d/path_traced_triangles.hpp"
#include "corvane_three_d/surface_attributes.hpp"
#include "scene_fixture.hpp"
#include "solid_checks.hpp"

#include <gtest/gtest.h>

namespace corvane::three_d {
namespace {

using namespace document;

TEST(FrameWalk, LeavesOutWhatCannotBeBuilt) {
    SceneFixture scene;
    Entity hidden = new_shape_entity({RectangleGeometry{{10, 10}}, WireFill{}, {}});
    hidden.visible = false;
    scene.add(hidden, state_3d(ExtrudedGeometry3d{}, 5));
    scene.add(new_shape_entity({RectangleGeometry{{10, 10}}, WireFill{}, {}}), std::nullopt);
    scene.add(new_image_entity({}), state_3d(PlaneGeometry3d{}));
    scene.add_shape(RectangleGeometry{{10, 10}}, state_3d(SphereGeometry3d{}));
    scene.add(new_shape_entity({EllipseGeometry{{10, 10}}, std::nullopt, std::nullopt}), state_3d(SphereGeometry3d{}));
    const ThreeDFrame frame = scene.build();
    EXPECT_TRUE(frame.vertices.empty());
    EXPECT_TRUE(frame.draw_batches.empty());
    EXPECT_TRUE(frame.shadow_casters.empty());
    EXPECT_TRUE(frame.text_surfaces.empty());
}

TEST(FrameWalk, GivesEachShapeItsBatchAndCasterInPaintOrder) {
    SceneFixture scene;
    Entity3d glass = state_3d(ExtrudedGeometry3d{}, 10);
    glass.material.transmission = 0.9f;
    glass.material.double_sided = false;
    scene.add_shape(RectangleGeometry{{50, 50}}, state_3d(PlaneGeometry3d{}));
    scene.add_shape(EllipseGeometry{{50, 50}}, glass, {200, 100});
    Entity faded = new_shape_entity({RectangleGeometry{{10, 10}}, WireFill{{1, 0, 0, 1}, SolidPaint{}}, {}});
    faded.transform.opacity = 0;
    scene.add(faded, state_3d(PlaneGeometry3d{}));
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.draw_batches.size(), 3u);
    EXPECT_EQ(frame.shadow_casters.size(), 3u);
    EXPECT_EQ(frame.draw_batches[0].first_index, 0u);
    EXPECT_EQ(frame.draw_batches[1].first_index, frame.draw_batches[0].index_count);
    EXPECT_TRUE(frame.draw_batches[1].is_transmissive());
    EXPECT_TRUE(frame.draw_batches[0].double_sided);
    EXPECT_FALSE(frame.draw_batches[1].double_sided) << "the material's sidedness";
    EXPECT_EQ(frame.vertices.back().color.a, 0) << "opacity 0 still builds, with alpha 0";
    EXPECT_EQ(frame.vertices[0].shadow.x, 0);
    EXPECT_EQ(frame.vertices.back().shadow.x, 2);
}

// One winding for every surface the frame holds, so that culling keeps what faces the camera.
TEST(FrameWalk, WindsEverySurfaceAsItsNormalsFace) {
    SceneFixture scene;
    scene.project.camera_3d.position = {400, 300, 1500};
    scene.add_shape(RectangleGeometry{{800, 600}}, state_3d(PlaneGeometry3d{}), {0, 0});
    scene.add_shape(EllipseGeometry{{80, 80}}, state_3d(SphereGeometry3d{}), {100, 100});
    Entity3d solid = state_3d(ExtrudedGeometry3d{}, 20);
    solid.bevel_width = 4;
    scene.add_shape(StarGeometry{{50, 50}, 50, 20, 5, 0}, solid, {300, 100});
    Entity3d glowing = state_3d(PlaneGeometry3d{});
    glowing.position_z = 50;
    glowing.material.glow_radius = 6;
    scene.add_text("Flat", glowing, {100, 300});
    // Bevels of glyphs fold where a tight inner curve is offset past its radius; this is about winding alone.
    scene.add_text("Deep", state_3d(ExtrudedGeometry3d{}, 20), {400, 300});
    Light3d light;
    light.position = {300, 300, 600};
    scene.add_light(light);
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.draw_batches.size(), 7u) << "with the glow quad and the decal";
    std::size_t checked = 0;
    for (std::size_t t = 0; t < frame.indices.size(); t += 3) {
        const glm::vec3 n = face_normal(frame.vertices, frame.indices, t);
        if (glm::length(n) < 1e-4f) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(frame.vertices[frame.indices[t + k]].normal, n), 0) << "triangle " << t / 3;
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000u);
}

TEST(SurfaceAttributes, CarryTheMaterialAsTheShadersRead) {
    Material3d m;
    m.base_color_texture = m.metallic_roughness_texture = m.normal_texture = m.emissive_texture = m.occlusion_texture =
        12;
    m.matcap_strength = 0.7f;
    m.matcap_rotation_degrees = 180;
    m.shading_model = ShadingModel3d::Toon;
    m.lighting_enabled = false;
    const SurfaceAttributes a = surface_attributes(m, {1, 0, 0, 0.5f}, 0.5f);
    EXPECT_EQ(a.texture_flags.x, 31);
    EXPECT_EQ(a.stylized.y, 0) << "no matcap texture";
    EXPECT_EQ(a.stylized.z, 3.1415927f);
    EXPECT_EQ(a.stylized.w, 3);
    EXPECT_EQ(a.material.z, 0);
    EXPECT_EQ(a.color.a, 0.25f);
    m.shading_model = ShadingModel3d::Physical;
    EXPECT_EQ(surface_attributes(m, {}, 1).stylized.w, 0);
    EXPECT_EQ(glow_quad_attributes(m, {1, 1, 0, 1}, 4, 2, 1).material, glm::vec4(4, 2, 0, 2));
}

TEST(FrameWalk, AStrokedShapeWithoutFillTakesItsStrokeColour) {
    SceneFixture scene;
    Shape outline{RectangleGeometry{{20, 20}}, std::nullopt, WireStroke{{1, 0, 0, 1}}};
    scene.add(new_shape_entity(outline), state_3d(PlaneGeometry3d{}));
    const ThreeDFrame frame = scene.build();
    ASSERT_FALSE(frame.vertices.empty());
    EXPECT_EQ(frame.vertices[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(TextEntities, GetAGlowQuadASurfaceAndABody) {
    SceneFixture scene;
    Entity3d flat = state_3d(ExtrudedGeometry3d{}, 0);
    flat.material.glow_radius = 8;
    flat.material.transmission = 0.5f;
    const EntityID id = scene.add_text("Hi", flat);
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.draw_batches.size(), 2u);
    const DrawBatch& glow = frame.draw_batches[0];
    EXPECT_TRUE(glow.glow && glow.uses_text_surface);
    EXPECT_EQ(glow.transmission, 0) << "glow is never transmissive";
    EXPECT_EQ(frame.vertices[0].uv, glm::vec2(-10 / 300.0f, -10 / 80.0f));
    const DrawBatch& body = frame.draw_batches[1];
    EXPECT_TRUE(body.uses_text_surface && !body.glow);
    EXPECT_EQ(body.surface_entity, id);
    EXPECT_EQ(body.index_count, 6u);
    ASSERT_EQ(frame.text_surfaces.size(), 1u);
    EXPECT_EQ(frame.text_surfaces[0].width, 300u);
    EXPECT_EQ(frame.text_surfaces[0].height, 80u);
    EXPECT_TRUE(frame.shadow_casters.empty()) << "flat text casts no traced shadow";
}

TEST(TextEntities, AGlowEffectOfRadiusZeroOverridesTheMaterial) {
    SceneFixture scene;
    Entity3d flat = state_3d(PlaneGeometry3d{});
    flat.material.glow_radius = 8;
    const EntityID id = scene.add_text("Hi", flat);
    scene.project.entities.find(id)->effects.push_back({EffectID{Uuid{1, 1}}, GlowEffect{0, 1, {1, 1, 1, 1}}});
    EXPECT_EQ(scene.build().draw_batches.size(), 1u);
}

TEST(TextEntities, ExtrudedTextFacesTheViewerAndCastsShadows) {
    SceneFixture scene;
    scene.add_text("Lo", state_3d(ExtrudedGeometry3d{}, 12));
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.draw_batches.size(), 1u);
    EXPECT_FALSE(frame.draw_batches[0].uses_text_surface);
    EXPECT_EQ(frame.shadow_casters.size(), 1u);
    EXPECT_EQ(frame.text_surfaces.size(), 1u);
    // The first triangles are the front caps; they face +z, towards the default camera.
    EXPECT_GT(frame.vertices[0].normal.z, 0.99f);
}

TEST(TextEntities, ExtrudeOnlyTheUnitsARevealShowsWhereTheirMotionPutsThem) {
    SceneFixture scene;
    const EntityID id = scene.add_text("ABCD", state_3d(ExtrudedGeometry3d{}, 10));
    const ThreeDFrame whole = scene.build();
    TextRevealState reveal;
    reveal.parameters = {.appearance = TextRevealStyle::FadeIn, .unit_duration = 1, .stagger = 1};
    reveal.progress = 0.375f; // of a span of 4: the second unit half way, the third and fourth hidden
    scene.project.entities.find(id)->text()->reveal = reveal;
    const ThreeDFrame half = scene.build();
    ASSERT_FALSE(half.vertices.empty());
    EXPECT_LT(half.vertices.size(), whole.vertices.size() * 3 / 4);
    float least_alpha = 1;
    for (const VertexInput& v : half.vertices) least_alpha = std::min(least_alpha, v.color.a);
    EXPECT_LT(least_alpha, 0.9f) << "a unit fading in is partly transparent";

    reveal.parameters.appearance = TextRevealStyle::BottomToTop;
    reveal.parameters.distance = 40;
    scene.project.entities.find(id)->text()->reveal = reveal;
    float lowest = -1e9f, lowest_whole = -1e9f;
    for (const VertexInput& v : scene.build().vertices) lowest = std::max(lowest, v.position.y);
    for (const VertexInput& v : whole.vertices) lowest_whole = std::max(lowest_whole, v.position.y);
    EXPECT_GT(lowest, lowest_whole + 5) << "a rising unit starts below its place";
}

TEST(EmissiveLights, ComeFirstWithinTheirBudget) {
    SceneFixture scene;
    for (int i = 0; i < 60; ++i) scene.add_light({});
    Entity3d glowing = state_3d(PlaneGeometry3d{});
    glowing.material.emissive = {1, 0.5f, 0, 1};
    glowing.material.emissive_strength = 2000;
    for (int i = 0; i < 10; ++i) scene.add_shape(RectangleGeometry{{10, 10}}, glowing, {float(i * 20), 0});
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.lights.size(), 64u);
    EXPECT_EQ(frame.lights[3].kind_enabled_intensity_range, glm::vec4(4, 1, 2000, 40));
    EXPECT_EQ(frame.lights[4].kind_enabled_intensity_range.x, float(LightKind::Point));
}

TEST(EmissiveLights, MergeAGlowingTextsGlyphsIntoRuns) {
    SceneFixture scene;
    Entity3d glowing = state_3d(PlaneGeometry3d{});
    glowing.material.emissive = {0, 1, 1, 1};
    glowing.material.emissive_strength = 1000;
    scene.add_text("ABCDEFGHIJ", glowing);
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.lights.size(), 8u);
    float total = 0;
    for (const Light& light : frame.lights) total += light.kind_enabled_intensity_range.z;
    EXPECT_NEAR(total, 1000, 0.1) << "the runs share the text's light";
    EXPECT_GT(frame.lights[7].position.x, frame.lights[0].position.x);

    scene.project.entities.begin()->second.text()->reveal_fraction = 0.5f;
    float half = 0;
    for (const Light& light : scene.build().lights) half += light.kind_enabled_intensity_range.z;
    EXPECT_NEAR(half, 500, 0.1) << "half the letters give half the light";

    scene.project.entities.begin()->second.text()->reveal_fraction = 0;
    EXPECT_TRUE(scene.build().lights.empty()) << "nothing revealed, nothing glows";
}

TEST(ShadowMatrices, FitTheSceneAndClampAWideSpot) {
    SceneFixture scene;
    Light3d sun;
    sun.kind = LightKind3d::Directional;
    scene.add_light(sun);
    Light3d spot;
    spot.kind = LightKind3d::Spot;
    spot.outer_angle_degrees = 120;
    spot.position = {0, 0, 500};
    spot.direction = {0, 0, -1};
    scene.add_light(spot);
    const ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.shadow_matrices.size(), 2u);
    // Without vertices the sun's box is a sphere of radius 1.15 about the origin.
    const glm::vec4 edge = frame.shadow_matrices[0].columns * glm::vec4(1.15f, 0, 0, 1);
    EXPECT_NEAR(std::abs(edge.x), 1, 1e-5);
    // A point just off the spot's axis maps inside its clip space, the right way up.
    const glm::vec4 clip = frame.shadow_matrices[1].columns * glm::vec4(10, 10, 0, 1);
    ASSERT_GT(clip.w, 0);
    EXPECT_GT(clip.x / clip.w, 0);
    EXPECT_LT(std::abs(clip.x / clip.w), 1);
    EXPECT_LT(clip.z / clip.w, 1);
}

TEST(ProjectedTextShadows, FallOnRectanglePlanesInFrontOfTheLight) {
    SceneFixture scene;
    scene.project.camera_3d.position = {400, 300, 1500};
    Entity3d floor = state_3d(PlaneGeometry3d{});
    floor.position_z = -100;
    scene.add_shape(RectangleGeometry{{800, 600}}, floor, {0, 0});
    const EntityID text = scene.add_text("Hi", state_3d(PlaneGeometry3d{}), {300, 250});
    Light3d light;
    light.position = {400, 300, 400};
    scene.add_light(light);
    ThreeDFrame frame = scene.build();
    ASSERT_EQ(frame.draw_batches.size(), 3u);
    const DrawBatch& decal = frame.draw_batches.back();
    EXPECT_EQ(decal.surface_entity, text);
    EXPECT_FALSE(decal.environment_texture);
    EXPECT_EQ(frame.vertices[frame.indices[decal.first_index]].shadow.y, 1);
    EXPECT_NEAR(frame.vertices[frame.indices[decal.first_index]].position.z, -99.95f, 1e-3);

    // The light between the text and the plane: the plane is behind it.
    scene.project.lights_3d.begin()->second.position = {400, 300, -50};
    EXPECT_EQ(scene.build().draw_batches.size(), 2u);
}

TEST(TransmissiveBatches, DrawFarthestFirst) {
    SceneFixture scene;
    Entity3d glass = state_3d(PlaneGeometry3d{});
    glass.material.transmission = 1;
    Entity3d near_glass = glass, far_glass = glass;
    near_glass.position_z = 100;
    far_glass.position_z = -100;
    scene.add_shape(RectangleGeometry{{40, 40}}, near_glass);
    scene.add_shape(RectangleGeometry{{40, 40}}, far_glass);
    scene.add_shape(RectangleGeometry{{40, 40}}, far_glass);
    Entity3d tilted = glass;
    tilted.rotation_x = 80;
    scene.add_shape(RectangleGeometry{{40, 400}}, tilted);
    const ThreeDFrame frame = scene.build();
    const auto& b = frame.draw_batches;
    EXPECT_TRUE(compare_batches_far_to_near(frame, b[1], b[0]));
    EXPECT_FALSE(compare_batches_far_to_near(frame, b[1], b[2]));
    EXPECT_FALSE(compare_batches_far_to_near(frame, b[2], b[1]));
    // Inside the tilted pane, triangles run from far to near.
    const glm::vec3 forward{0, 0, -1};
    float previous = 1e9f;
    for (std::uint32_t t = b[3].first_index; t < b[3].first_index + b[3].index_count; t += 3) {
        const glm::vec3 middle =
            (frame.vertices[frame.indices[t]].position + frame.vertices[frame.indices[t + 1]].position +
             frame.vertices[frame.indices[t + 2]].position) /
            3.0f;
        const float depth = glm::dot(middle - frame.camera.position, forward);
        EXPECT_LE(depth, previous);
        previous = depth;
    }
    DrawBatch beyond = b[0];
    beyond.index_count = 1'000'000;
    EXPECT_TRUE(compare_batches_far_to_near(frame, b[0], beyond)) << "a batch past the list has depth 0";
}

TEST(PathTracedTriangles, SkipTextSurfacesGlowAndBrokenTriples) {
    SceneFixture scene;
    scene.add_shape(RectangleGeometry{{40, 40}}, state_3d(PlaneGeometry3d{}));
    scene.add_text("Hi", state_3d(PlaneGeometry3d{}));
    ThreeDFrame frame = scene.build();
    const std::size_t shape_triangles = frame.draw_batches[0].index_count / 3;
    const auto vertex_count = static_cast<std::uint32_t>(frame.vertices.size());
    frame.indices.insert(frame.indices.end(), {0, 1, vertex_count});
    PathTracedTriangles triangles(frame);
    std::size_t count = 0;
    while (const auto triangle = triangles.next()) {
        EXPECT_TRUE(triangle->corners[0].lit);
        ++count;
    }
    EXPECT_EQ(count, shape_triangles);
}

TEST(GeometryCache, RebuildsOnlyWhatChanged) {
    SceneFixture scene;
    scene.add_shape(EllipseGeometry{{60, 60}}, state_3d(SphereGeometry3d{}));
    const EntityID moving = scene.add_text("Go", state_3d(ExtrudedGeometry3d{}, 8));
    ThreeDFrameBuilder builder;
    auto text = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    const ThreeDFrame first = builder.build(scene.project, text, 1);
    const ThreeDFrame again = builder.build(scene.project, text, 2);
    EXPECT_EQ(std::memcmp(first.vertices.data(), again.vertices.data(), first.vertices.size() * sizeof(VertexInput)),
              0);
    EXPECT_EQ(first.indices, again.indices);

    scene.project.entities.find(moving)->transform.position.x += 50;
    const ThreeDFrame moved = builder.build(scene.project, text, 3);
    const ThreeDFrame fresh = scene.build(3);
    ASSERT_EQ(moved.vertices.size(), fresh.vertices.size());
    EXPECT_EQ(std::memcmp(moved.vertices.data(), fresh.vertices.data(), moved.vertices.size() * sizeof(VertexInput)),
              0);

    // Another project drawn in turn with the same builder, whose entity happens to bear the same id.
    SceneFixture other;
    other.add_shape(RectangleGeometry{{30, 30}}, state_3d(PlaneGeometry3d{}));
    EXPECT_EQ(builder.build(other.project, text, 4).vertices.size(), other.build().vertices.size());
    EXPECT_EQ(builder.build(scene.project, text, 5).vertices.size(), fresh.vertices.size());
}

} // namespace
} // namespace corvane::three_d
