#include "corvane_export/export_frame.hpp"
#include "fixtures.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_image/png_encoder.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace render_errors = renderer::render_errors;

/// A project with a shape that has a 3D state, and a plain text that has none.
struct ThreeDProject {
    document::Project project = plain_project({1, 1, 1, 1}, 16, 16);
    document::EntityID shape{Uuid{7, 1}}, text{Uuid{7, 2}};

    ThreeDProject() {
        project.entities.insert(shape, document::new_shape_entity({}));
        project.entities.insert(text, document::new_text_entity({}));
        project.entities_3d.insert(shape, document::Entity3d{});
        document::Entity3d plane;
        plane.geometry = document::PlaneGeometry3d{};
        project.entities_3d.insert(text, plane);
    }
};

TEST(ExportFrame, TakesTracedEntitiesOutOfTheBaseOnlyWhileTheCameraIsOn) {
    ThreeDProject scene;
    EXPECT_EQ(raster_base_project(scene.project).entities.size(), 2u);
    scene.project.camera_3d.enabled = true;
    const document::Project base = raster_base_project(scene.project);
    EXPECT_EQ(base.entities.find(scene.shape), nullptr);
    EXPECT_EQ(base.entities_3d.find(scene.shape), nullptr);
    EXPECT_NE(base.entities.find(scene.text), nullptr);
}

TEST(ExportFrame, RefusesWhatItCannotTrace) {
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    ThreeDProject scene;
    const auto render = [&](std::uint32_t width, RayTracingSettings settings) {
        return render_export_frame(renderer, &scene.project, width, 16, settings, {}, {}, 0);
    };
    EXPECT_EQ(render(0, {}).error(), ExportError(Render{render_errors::InvalidSize{0, 16}}));
    EXPECT_EQ(render(16385, {}).error(), ExportError(Render{render_errors::TextureSizeExceeded{16385, 16, 16384}}));
    EXPECT_EQ(render(16, {0, 0, 17, false}).error(),
              ExportError(Render{render_errors::InvalidRayTracingSettings{0, 17}}));
    // Nothing is traced without the camera: the raster base is the frame.
    const auto plain = render(16, {}).value();
    EXPECT_EQ(plain.pixels, renderer::render_frame_to_rgba(renderer, scene.project, 16, 16, 0).value().pixels);
}

TEST(ExportFrame, TracesTheThreeDEntitiesOverTheBase) {
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    ThreeDProject scene;
    scene.project.camera_3d = {.enabled = true, .position = {8, 8, 40}, .target = {8, 8, 0}};
    document::Shape* square = scene.project.entities.find(scene.shape)->shape();
    square->geometry = document::RectangleGeometry{{8, 8}};
    square->fill = document::WireFill{{1, 0, 0, 1}, document::SolidPaint{}};
    scene.project.entities.find(scene.shape)->transform.position = {4, 4};
    std::vector<float> progress;
    const auto traced = render_export_frame(
        renderer, &scene.project, 16, 16, RayTracingSettings{.samples_per_pixel = 2},
        [&](float share) { progress.push_back(share); }, {}, 0);
    ASSERT_TRUE(traced);
    const auto red = [&](std::uint32_t x, std::uint32_t y) { return traced->pixels[4 * (y * 16 + x)]; };
    const auto green = [&](std::uint32_t x, std::uint32_t y) { return traced->pixels[4 * (y * 16 + x) + 1]; };
    EXPECT_GT(red(8, 8), green(8, 8)) << "the unlit red square is traced in the middle";
    EXPECT_LT(green(8, 8), 100);
    EXPECT_EQ(red(1, 1), green(1, 1)) << "the white background shows around it";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1);

    // With the camera off the square is a plain 2D shape, in the editor and the standard export alike; a traced
    // export keeps it too rather than losing it from the picture.
    scene.project.camera_3d.enabled = false;
    const auto flat =
        render_export_frame(renderer, &scene.project, 16, 16, RayTracingSettings{.samples_per_pixel = 2}, {}, {}, 0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->pixels, renderer::render_frame_to_rgba(renderer, scene.project, 16, 16, 0).value().pixels);
    EXPECT_EQ(std::vector(flat->pixels.begin() + 4 * (8 * 16 + 8), flat->pixels.begin() + 4 * (8 * 16 + 9)),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    scene.project.camera_3d.enabled = true;

    CancelFlag cancel;
    cancel.cancel();
    EXPECT_EQ(render_export_frame(renderer, &scene.project, 16, 16, RayTracingSettings{}, {}, cancel, 0).error(),
              ExportError(Cancelled{0, 0}));
}

/// A square mesh, as a model import makes it, whose unlit material shows a 2 x 2 texture: red and green above, blue
/// and white below.
document::Project textured_model_project() {
    document::Project project = plain_project({0, 0, 0, 1}, 32, 32);
    const Bytes texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const SharedBytes png(image::encode_png(texels, {2, 2}).value());
    const document::WireTexture texture{fnv1a(png.span()), document::TextureImageFormat::Png, png};
    project.textures_3d.push_back(texture);

    document::MeshPrimitive3d square;
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        square.vertices.push_back({{x - 0.5f, y - 0.5f, 0}, {0, 0, 1}, {x, y}, {1, 0, 0, 1}});
    square.indices = {0, 1, 2, 0, 2, 3};
    document::WireMesh mesh{0, "Tile", {}};
    mesh.primitives.edit().push_back(square);
    mesh.id = document::compute_mesh_content_id(mesh.name, *mesh.primitives);
    project.meshes_3d.push_back(mesh);

    document::Entity entity = document::new_shape_entity(
        {document::RectangleGeometry{{1, 1}}, document::WireFill{{1, 1, 1, 1}, document::SolidPaint{}}, {}});
    entity.transform.position = {16, 16};
    entity.transform.scale = 16;
    const document::EntityID id{Uuid{7, 3}};
    project.entities.insert(id, entity);
    project.hierarchy.push_back(id);
    document::Entity3d state;
    state.geometry = document::MeshGeometry3d{mesh.id, 0};
    state.material.lighting_enabled = false;
    state.material.base_color_texture = texture.id;
    project.entities_3d.insert(id, state);
    // A 45° view just fits the frame.
    project.camera_3d = {.enabled = true, .position = {16, 16, 16 / 0.41421357f}, .target = {16, 16, 0}};
    return project;
}

TEST(ExportFrame, TracesAModelWithItsTexture) {
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    const document::Project project = textured_model_project();
    const auto traced = render_export_frame(renderer, &project, 32, 32,
                                            RayTracingSettings{.samples_per_pixel = 1, .denoise = false}, {}, {}, 0);
    ASSERT_TRUE(traced);
    const auto rgb = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = traced->pixels.data() + 4 * (y * 32 + x);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto dominant = [](std::array<int, 3> c) { return std::ranges::max_element(c) - c.begin(); };
    EXPECT_EQ(dominant(rgb(12, 12)), 0) << "red at the top left";
    EXPECT_EQ(dominant(rgb(19, 12)), 1) << "green at the top right";
    EXPECT_EQ(dominant(rgb(12, 19)), 2) << "blue at the bottom left";
    for (const int channel : rgb(19, 19)) EXPECT_GT(channel, 180) << "white at the bottom right";
    for (const int channel : rgb(12, 12)) EXPECT_TRUE(channel > 180 || channel < 60);
}

TEST(ExportFrame, EncodesTheFrameAsPng) {
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    const document::Project project = plain_project({0, 0, 1, 1});
    const PngFrame png = render_png_frame(renderer, &project, 3, 2, std::nullopt, {}, {}, 0).value();
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(text_of(ByteSpan(png.bytes).subspan(12, 4)), "IHDR");
    EXPECT_EQ(png.bytes, render_png_frame(renderer, &project, 3, 2, std::nullopt, {}, {}, 0).value().bytes);
}

} // namespace
} // namespace corvane::test
