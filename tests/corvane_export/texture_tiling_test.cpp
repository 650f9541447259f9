#include "corvane_export/export_frame.hpp"
#include "corvane_import_model/model_import.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "fixtures.hpp"
#include "support/picture.hpp"
#include "support/tiled_quad.hpp"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace document;

constexpr std::uint32_t side = 96;
/// The quad's side on the frame: each half of a period covers 15 pixels.
constexpr float quad_side = 90;
constexpr float quad_left = (side - quad_side) / 2;
constexpr float half_period = quad_side / tiled_quad_periods / 2;

/// The tiled quad imported into a project of `side` pixels, filling it but for a margin, seen head-on.
Project tiled_quad_project(GltfWrap wrap_s, GltfWrap wrap_t, std::uint32_t texels) {
    const std::string text = tiled_quad_gltf(wrap_s, wrap_t, texels);
    const auto document = import_model::read_gltf_bytes(bytes_of(text), {}).value();
    const import_model::ImportedModel3d model = import_model::import_gltf_model(document, "Quad").value();
    Project project = head_on_3d_project(side);
    for (const WireTexture& texture : model.textures) EXPECT_TRUE(register_texture_asset(project.textures_3d, texture));
    EXPECT_TRUE(register_mesh_asset(project.meshes_3d, model.mesh));
    Entity entity = new_shape_entity(Shape{.fill = WireFill{(*model.mesh.primitives)[0].base_color, SolidPaint{}}});
    entity.transform.position = {side / 2.0f, side / 2.0f};
    entity.transform.scale = quad_side;
    const EntityID id{Uuid{9, 3}};
    project.entities.insert(id, entity);
    project.hierarchy.push_back(id);
    project.entities_3d.insert(
        id, Entity3d{.geometry = MeshGeometry3d{model.mesh.id, 0}, .material = (*model.mesh.primitives)[0].material});
    return project;
}

/// The quadrant colour nearest to the pixel: R(ed), G(reen), B(lue) or W(hite).
char quadrant_at(const renderer::RgbaFrame& frame, float x, float y) {
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x));
    char nearest = '?';
    int best = INT32_MAX;
    for (std::size_t q = 0; q < tiled_quad_colors.size(); ++q) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = frame.pixels[at + c] - tiled_quad_colors[q][c];
            distance += d * d;
        }
        if (distance < best) best = distance, nearest = "RGBW"[q];
    }
    return nearest;
}

/// The quadrants seen in the middle of each half period along a row of the first half period (u across the top
/// quadrants) and down a column of it (v down the left ones).
std::pair<std::string, std::string> halves_seen(const renderer::RgbaFrame& frame) {
    std::string across, down;
    const float first = quad_left + half_period / 2;
    for (int half = 0; half < 2 * tiled_quad_periods; ++half) {
        const float at = quad_left + half_period * (half + 0.5f);
        across += quadrant_at(frame, at, first);
        down += quadrant_at(frame, first, at);
    }
    return {across, down};
}

// Texture coordinates beyond the texture read it as the model's sampler says, along u and v alike, in the canvas's
// raster and in the ray tracer: a quad whose v ran to 3 once showed its texture once and the edge rows smeared over
// the rest. A texture of 8 texels a side is magnified, which the raster reads by texel loads; one of 64 is
// minified, which it reads through the texture's sampler.
TEST(TextureTiling, CoordinatesBeyondTheTextureFollowTheModelsSamplerAlongBothAxes) {
    auto created = renderer::create_headless_renderer();
    ASSERT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = std::move(*created);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const exporting::RayTracingSettings traced{.seed = 3, .samples_per_pixel = 2, .max_bounces = 1, .denoise = false};
    using enum GltfWrap;
    const struct {
        GltfWrap s, t;
        const char *across, *down;
    } cases[] = {
        {Repeat, Repeat, "RGRGRG", "RBRBRB"},
        {MirroredRepeat, ClampToEdge, "RGGRRG", "RBBBBB"},
        {ClampToEdge, MirroredRepeat, "RGGGGG", "RBBRRB"},
    };
    for (const auto& c : cases)
        for (const std::uint32_t texels : {8u, 64u}) {
            SCOPED_TRACE(fmt::format("wrap {} along u, {} along v, {} texels", static_cast<int>(c.s),
                                     static_cast<int>(c.t), texels));
            const Project project = tiled_quad_project(c.s, c.t, texels);
            for (const auto& settings : {std::optional<exporting::RayTracingSettings>{}, std::optional{traced}}) {
                const auto frame = exporting::render_export_frame(renderer, &project, side, side, settings, {}, {}, 0);
                ASSERT_TRUE(frame);
                Picture{frame->pixels, side, side}.keep(fmt::format("tiled_quad_{}_{}_{}_{}", static_cast<int>(c.s),
                                                                    static_cast<int>(c.t), texels,
                                                                    settings ? "traced" : "raster"));
                const auto [across, down] = halves_seen(*frame);
                EXPECT_EQ(across, c.across) << (settings ? "traced" : "raster");
                EXPECT_EQ(down, c.down) << (settings ? "traced" : "raster");
            }
        }
}

} // namespace
} // namespace corvane::test
