#include "corvane_export/export_frame.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_renderer_gpu/viewport_renderer.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "support/gpu_test.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

// Space is frame-local: the frame's top-left corner is the origin of a project's space, for its 2D and its 3D content
// alike. A project therefore looks the same wherever its frame lies on the board, in every path that draws it: the
// export's raster frames, the canvas tiles (which also show the 3D view and its camera preview) and the ray tracer.

namespace corvane::showcase {
namespace {

// Where the board puts a project well after the first: right of many others, and below the origin too.
constexpr document::Position far_corner{5360, 1200};
// Small, so that every piece renders quickly.
constexpr float raster_long_side = 120;
constexpr float traced_long_side = 48;
// A canvas tile far smaller than the device allows, so that the pieces' tiles lie all over their frames.
constexpr std::uint32_t test_tile_size = 64;
constexpr std::uint32_t view_long_side = 240;

document::Project moved_to(const document::Project& project, document::Position corner) {
    document::Project moved = project;
    moved.frame = {corner, {corner.x + project.frame.width(), corner.y + project.frame.height()}};
    return moved;
}

bool has_three_d(const document::Project& project) { return project.camera_3d.enabled && !project.entities_3d.empty(); }

renderer::PixelSize fitted(const document::Project& project, float long_side) {
    const float scale = long_side / std::max(project.frame.width(), project.frame.height());
    return {static_cast<std::uint32_t>(std::max(1.0f, std::round(project.frame.width() * scale))),
            static_cast<std::uint32_t>(std::max(1.0f, std::round(project.frame.height() * scale)))};
}

/// The share of pixels of `a` and `b` that differ at all, with a message when their sizes differ.
::testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " bytes against " << b.size();
    std::size_t differing = 0;
    for (std::size_t at = 0; at + 4 <= a.size(); at += 4)
        differing += !std::equal(a.begin() + at, a.begin() + at + 4, b.begin() + at);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << 100.0 * differing / (a.size() / 4) << "% of the pixels differ";
}

::testing::AssertionResult same_frames(const renderer::RgbaFrame& a, const renderer::RgbaFrame& b) {
    return same_pixels({a.pixels.begin(), a.pixels.end()}, {b.pixels.begin(), b.pixels.end()});
}

std::vector<LoadedShowcase> pieces() {
    auto loaded = load_showcase_documents(embedded_document_table());
    EXPECT_FALSE(loaded.empty());
    EXPECT_TRUE(std::ranges::any_of(loaded, [](const LoadedShowcase& piece) { return has_three_d(piece.project); }))
        << "no piece holds the 3D content this is about";
    return loaded;
}

renderer::HeadlessRenderer export_renderer() {
    auto created = renderer::create_headless_renderer();
    EXPECT_TRUE(created) << renderer::format_render_error(created.error());
    renderer::HeadlessRenderer renderer = created ? std::move(*created) : renderer::processor_headless_renderer();
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    return renderer;
}

exporting::ExportResult<renderer::RgbaFrame> export_frame(renderer::HeadlessRenderer& renderer,
                                                          const document::Project& project, renderer::PixelSize size,
                                                          const std::optional<exporting::RayTracingSettings>& mode,
                                                          double seconds) {
    return exporting::render_export_frame(renderer, &project, size.width, size.height, mode, {}, {}, seconds);
}

TEST(FramePlacement, EveryPieceExportsTheSameWhereverItsFrameLies) {
    auto renderer = export_renderer();
    // Enough to show every traced surface; the tracer's fixed seed makes equal scenes give equal pictures.
    const exporting::RayTracingSettings traced{.seed = 7, .samples_per_pixel = 2, .max_bounces = 2, .denoise = true};
    for (const LoadedShowcase& piece : pieces()) {
        SCOPED_TRACE(piece.slug);
        const document::Project moved = moved_to(piece.project, far_corner);
        auto modes = std::vector<std::pair<std::optional<exporting::RayTracingSettings>, float>>{
            {std::nullopt, raster_long_side}};
        if (has_three_d(piece.project)) modes.emplace_back(traced, traced_long_side);
        for (const auto& [mode, long_side] : modes) {
            SCOPED_TRACE(mode ? "ray-traced" : "rasterised");
            const renderer::PixelSize size = fitted(piece.project, long_side);
            const auto at_origin = export_frame(renderer, piece.project, size, mode, piece.poster_seconds);
            const auto far_away = export_frame(renderer, moved, size, mode, piece.poster_seconds);
            ASSERT_TRUE(at_origin && far_away) << exporting::describe(at_origin ? far_away.error() : at_origin.error());
            EXPECT_TRUE(same_frames(*at_origin, *far_away));
        }
    }
}

class Registry : public renderer_gpu::TextureRegistry {
public:
    void register_texture(renderer_gpu::TextureId, const gpu::TextureView&) override {}
    void unregister_texture(renderer_gpu::TextureId) override {}
};

class CanvasTiles : public test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        viewport = renderer_gpu::create_viewport_renderer(device).value();
        viewport.tile_size = test_tile_size;
    }

    /// The tiles of the whole project at `view` pixels, read back by their level, column and row.
    std::map<std::tuple<int, std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>>
    tiles_of(const document::Project& project, renderer::PixelSize view, double seconds) {
        const document::ProjectID id{Uuid{0, ++projects}};
        const renderer_gpu::ViewportRequest request{&project, id, view, {0, 0, 1, 1}, 1, seconds};
        // The overview first, then the wanted tiles.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_TRUE(renderer_gpu::render_viewport_tiles(viewport, registry, {request}, false));
        std::map<std::tuple<int, std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>> tiles;
        for (const auto& [key, tile] : viewport.tiles)
            if (key.project_id == id)
                tiles[{key.level, key.column, key.row}] = device.read_texture(tile.texture).value();
        return tiles;
    }

    renderer_gpu::ViewportRenderer viewport;
    Registry registry;
    std::uint64_t projects = 0;
};

TEST_F(CanvasTiles, EveryThreeDPieceShowsTheSameWhereverItsFrameLies) {
    for (const LoadedShowcase& piece : pieces()) {
        if (!has_three_d(piece.project)) continue;
        SCOPED_TRACE(piece.slug);
        const renderer::PixelSize view = fitted(piece.project, view_long_side);
        const auto at_origin = tiles_of(piece.project, view, piece.poster_seconds);
        const auto far_away = tiles_of(moved_to(piece.project, far_corner), view, piece.poster_seconds);
        ASSERT_GT(at_origin.size(), 2u) << "the view is one tile";
        ASSERT_EQ(at_origin.size(), far_away.size());
        for (const auto& [key, texels] : at_origin) {
            SCOPED_TRACE(testing::Message() << "tile " << std::get<1>(key) << ", " << std::get<2>(key));
            ASSERT_TRUE(far_away.contains(key));
            EXPECT_TRUE(same_pixels(texels, far_away.at(key)));
        }
    }
}

} // namespace
} // namespace corvane::showcase
