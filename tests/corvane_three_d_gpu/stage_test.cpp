#include "corvane_renderer/frame_renderer.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include "support/gpu_test.hpp"
#include "support/picture.hpp"

namespace corvane::three_d_gpu {
namespace {

using namespace document;
using corvane::test::Picture;
using renderer::RenderRegion;

EntityID add_shape(Project& project, std::uint64_t n, ShapeGeometry geometry, Color color, Position at,
                   Entity3d state) {
    Shape shape;
    shape.geometry = std::move(geometry);
    shape.fill = WireFill{color, SolidPaint{}};
    Entity entity = new_shape_entity(shape);
    entity.transform.position = at;
    entity.z = static_cast<std::int32_t>(n);
    const EntityID id{Uuid{0x3d, n}};
    project.entities.insert(id, std::move(entity));
    project.hierarchy.push_back(id);
    project.entities_3d.insert(id, state);
    return id;
}

/// A backdrop plane, an extruded pill and a sphere over it, under a spot light that maps its shadows.
Project three_d_project() {
    Project project = new_project("3D", {{0, 0}, {320, 180}});
    project.background_color = {0.1f, 0.1f, 0.1f, 1};
    project.camera_3d = {.enabled = true, .position = {160, 90, 230}, .target = {160, 90, 0}, .near = 1, .far = 5000};
    Entity3d plane;
    plane.geometry = PlaneGeometry3d{};
    plane.position_z = -40;
    add_shape(project, 1, RectangleGeometry{{300, 160}, 0}, {0.7f, 0.7f, 0.7f, 1}, {10, 10}, plane);
    Entity3d pill;
    pill.geometry = ExtrudedGeometry3d{};
    pill.extrusion_depth = 20;
    pill.bevel_width = 3;
    add_shape(project, 2, RectangleGeometry{{140, 50}, 25}, {0.1f, 0.4f, 0.9f, 1}, {90, 95}, pill);
    Entity3d sphere;
    sphere.geometry = SphereGeometry3d{};
    sphere.position_z = 30;
    sphere.material.metallic = 0.8f;
    sphere.material.roughness = 0.3f;
    add_shape(project, 3, EllipseGeometry{{60, 60}}, {0.9f, 0.5f, 0.1f, 1}, {130, 25}, sphere);
    Light3d spot;
    spot.kind = LightKind3d::Spot;
    spot.position = {60, -60, 400};
    spot.direction = {100, 150, -420};
    spot.intensity = 1500;
    spot.outer_angle_degrees = 60;
    spot.inner_angle_degrees = 45;
    project.lights_3d.insert(LightID{Uuid{0x3d, 100}}, spot);
    return project;
}

class ThreeDStage : public corvane::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        frames = renderer::create_renderer(device, renderer::RenderPurpose::Viewport).value();
        frames.text = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
        frames.three_d = make_three_d_stage();
    }

    /// Renders `region` as the viewport does, into a texture read as sRGB.
    Picture render(const renderer::PreparedFrame& frame, const RenderRegion& region) {
        const gpu::Texture target = device.create_texture(
            {.size = {region.size.width, region.size.height}, .format = gpu::TextureFormat::Rgba8UnormSrgb});
        const auto rendered = renderer::render_prepared_frame(frames, frame, target, region);
        EXPECT_TRUE(rendered) << renderer::format_render_error(rendered.error());
        const auto bytes = device.read_texture(target).value();
        return {Bytes(bytes.begin(), bytes.end()), region.size.width, region.size.height};
    }

    renderer::FrameRenderer frames;
};

TEST_F(ThreeDStage, DrawsTheProjectsThreeDPartOverItsCanvas) {
    const auto frame = renderer::prepare_project_frame(frames, three_d_project(), 320, 180, 0).value();
    ASSERT_TRUE(frame.has_three_d());
    const Picture picture = render(frame, RenderRegion::whole({320, 180}));
    picture.keep("three_d_stage");
    const corvane::test::Pixel pill = picture.at(130, 122);
    EXPECT_GT(pill[2], pill[0] + 40) << "the blue pill";
    const corvane::test::Pixel sphere = picture.at(150, 45);
    EXPECT_GT(sphere[0], sphere[2] + 40) << "the orange sphere";
    EXPECT_EQ(picture.at(2, 2), (corvane::test::Pixel{26, 26, 26, 255})) << "the canvas beyond the backdrop";
}

TEST_F(ThreeDStage, TellsOnceOfEachBevelThatALettersOutlineCannotTake) {
    Project project = three_d_project();
    TextEntity text;
    text.content = "i";
    text.style.font_size = 12;
    text.style.line_height = 14.4f;
    text.display_size = {40, 20};
    Entity entity = new_text_entity(text);
    entity.name = "Thin title";
    const EntityID thin{Uuid{0x3d, 50}};
    project.entities.insert(thin, std::move(entity));
    project.hierarchy.push_back(thin);
    Entity3d extruded;
    extruded.geometry = ExtrudedGeometry3d{};
    extruded.extrusion_depth = 40;
    extruded.bevel_width = 20;
    project.entities_3d.insert(thin, extruded);

    for (const double seconds : {0.0, 0.5})
        ASSERT_TRUE(renderer::prepare_project_frame(frames, project, 320, 180, seconds));
    ASSERT_EQ(frames.notices.size(), 1u) << "each frame asks again, and is told once";
    const renderer::RenderNotice& notice = frames.notices[0];
    EXPECT_EQ(notice, (renderer::RenderNotice{renderer::dropped_bevel_notice, 20, thin, "Thin title"}));
    EXPECT_EQ(renderer::describe(notice),
              "the bevel of 'Thin title' is omitted: its letters are too thin for a bevel 20 wide");

    frames.notices.clear();
    project.entities_3d.find(thin)->bevel_width = 0;
    ASSERT_TRUE(renderer::prepare_project_frame(frames, project, 320, 180, 0));
    EXPECT_TRUE(frames.notices.empty()) << "no bevel asked for";
    project.entities_3d.find(thin)->bevel_width = 18;
    ASSERT_TRUE(renderer::prepare_project_frame(frames, project, 320, 180, 0));
    EXPECT_EQ(frames.notices.size(), 1u) << "another width that does not";
}

TEST_F(ThreeDStage, GlassPlanesAndSpheresFaceTheCameraThroughBackFaceCulling) {
    const Project without = three_d_project();
    Project with = without;
    Entity3d glass;
    glass.geometry = PlaneGeometry3d{};
    glass.position_z = 60;
    glass.material.transmission = 1;
    glass.material.roughness = 0.05f;
    glass.material.attenuation_color = {0.2f, 1, 0.4f, 1};
    glass.material.attenuation_distance = 0.2f;
    add_shape(with, 4, RectangleGeometry{{80, 60}, 0}, {1, 1, 1, 1}, {30, 40}, glass);
    glass.geometry = SphereGeometry3d{};
    add_shape(with, 5, EllipseGeometry{{40, 40}}, {1, 1, 1, 1}, {250, 110}, glass);
    const auto plain = renderer::prepare_project_frame(frames, without, 320, 180, 0).value();
    const auto glazed = renderer::prepare_project_frame(frames, with, 320, 180, 0).value();
    const Picture before = render(plain, RenderRegion::whole({320, 180}));
    const Picture after = render(glazed, RenderRegion::whole({320, 180}));
    after.keep("three_d_stage_glass");
    // Green-tinted glass: the plane over the backdrop's corner, the sphere beyond its edge over the canvas.
    for (const auto& [x, y] : {std::pair{60, 50}, std::pair{290, 140}}) {
        EXPECT_NEAR(before.at(x, y)[0], before.at(x, y)[1], 3) << x << ", " << y;
        EXPECT_GT(after.at(x, y)[1], after.at(x, y)[0] * 2 + 5) << "drawn and tinted at " << x << ", " << y;
    }
}

TEST_F(ThreeDStage, AFarSpotMapsTheShadowOfAnOccluderNearItsReceiver) {
    // A spot a thousand units away, with the default depth bias, over a pill that stands 110 units off the backdrop.
    Project project = new_project("far spot", {{0, 0}, {320, 180}});
    project.camera_3d = {.enabled = true, .position = {160, 90, 600}, .target = {160, 90, 0}, .near = 1, .far = 5000};
    Entity3d plane;
    plane.geometry = PlaneGeometry3d{};
    plane.position_z = -60;
    add_shape(project, 1, RectangleGeometry{{320, 180}, 0}, {0.7f, 0.7f, 0.7f, 1}, {0, 0}, plane);
    Entity3d pill;
    pill.geometry = ExtrudedGeometry3d{};
    pill.extrusion_depth = 30;
    pill.position_z = 80;
    add_shape(project, 2, RectangleGeometry{{140, 50}, 25}, {0.1f, 0.4f, 0.9f, 1}, {90, 65}, pill);
    Light3d spot;
    spot.kind = LightKind3d::Spot;
    spot.position = {60, -200, 1000};
    spot.direction = {100, 290, -1000};
    spot.intensity = 2500;
    spot.range = 4000;
    spot.outer_angle_degrees = 30;
    spot.inner_angle_degrees = 20;
    project.lights_3d.insert(LightID{Uuid{0x3d, 100}}, spot);
    const Picture shadowed =
        render(renderer::prepare_project_frame(frames, project, 320, 180, 0).value(), RenderRegion::whole({320, 180}));
    shadowed.keep("three_d_stage_far_spot");
    project.lights_3d.begin()->second.casts_shadows = false;
    const Picture open =
        render(renderer::prepare_project_frame(frames, project, 320, 180, 0).value(), RenderRegion::whole({320, 180}));
    int darker = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (open.at(x, y)[1] - shadowed.at(x, y)[1] > 30) ++darker;
        }
    }
    EXPECT_GT(darker, 320 * 180 / 100) << "the pill's shadow on the backdrop";
}

TEST_F(ThreeDStage, TilesOfAFrameJoinWithoutSeams) {
    const auto frame = renderer::prepare_project_frame(frames, three_d_project(), 320, 180, 0).value();
    const Picture whole = render(frame, RenderRegion::whole({320, 180}));
    Picture joined{Bytes(whole.pixels.size()), 320, 180};
    for (std::uint32_t y = 0; y < 180; y += 61) {
        for (std::uint32_t x = 0; x < 320; x += 107) {
            const RenderRegion region{{320, 180}, {x, y}, {std::min(107u, 320 - x), std::min(61u, 180 - y)}};
            const Picture tile = render(frame, region);
            for (std::uint32_t row = 0; row < region.size.height; ++row) {
                std::copy_n(&tile.pixels[std::size_t{row} * region.size.width * 4], region.size.width * 4,
                            &joined.pixels[(std::size_t{y + row} * 320 + x) * 4]);
            }
        }
    }
    joined.keep("three_d_stage_tiles");
    // Rasterising through another viewport moves interpolated positions by rounding only; a few pixels on shadow
    // edges may flip a comparison, but nothing lines up along the tiles' edges.
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
        const int difference = std::abs(int{whole.pixels[i]} - int{joined.pixels[i]});
        largest = std::max(largest, difference);
        if (difference > 2) ++differing;
    }
    EXPECT_LE(largest, 12);
    EXPECT_LT(differing, whole.pixels.size() / 2000);
    for (const std::uint32_t x : {106u, 107u, 213u, 214u}) {
        for (std::uint32_t y = 0; y < 180; ++y) {
            ASSERT_LE(corvane::test::largest_difference({&whole.pixels[(std::size_t{y} * 320 + x) * 4], 4},
                                                        {&joined.pixels[(std::size_t{y} * 320 + x) * 4], 4}),
                      2)
                << "at the tile edge x = " << x << ", y = " << y;
        }
    }
}

} // namespace
} // namespace corvane::three_d_gpu
