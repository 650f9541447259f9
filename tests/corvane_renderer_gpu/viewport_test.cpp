#include "corvane_renderer_gpu/viewport_renderer.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "support/gpu_test.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <thread>

namespace corvane::renderer_gpu {
namespace {

using namespace document;

class Registry : public TextureRegistry {
public:
    void register_texture(TextureId id, const gpu::TextureView& view) override { views[id] = view; }
    void unregister_texture(TextureId id) override { views.erase(id); }
    std::map<TextureId, gpu::TextureView> views;
};

Project square_project() {
    Project project = new_project("square", Frame{{0, 0}, {200, 100}});
    project.background_color = {0, 0, 1, 1};
    Entity entity = new_shape_entity({RectangleGeometry{{100, 100}, 0}, WireFill{{1, 0, 0, 1}, SolidPaint{}}, {}});
    const EntityID id{Uuid{0, 1}};
    project.entities.insert(id, std::move(entity));
    project.hierarchy.push_back(id);
    return project;
}

class ViewportTest : public test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        viewport = create_viewport_renderer(device).value();
    }
    ViewportRequest request(PixelSize view, double time = 0) { return {&project, id, view, {0, 0, 1, 1}, 5, time}; }

    Project project = square_project();
    ProjectID id{Uuid{0, 9}};
    ViewportRenderer viewport;
    Registry registry;
};

TEST(TileSize, FitsTheTextureLimitWithMargins) {
    for (const auto& [limit, size] : {std::pair{16384u, 1024u}, {1026u, 1024u}, {1025u, 1023u}, {2u, 1u}, {0u, 1u}}) {
        EXPECT_EQ(tile_size_for(limit), size);
    }
}

TEST_F(ViewportTest, ShowsTheOverviewFirstAndThenTheWantedTiles) {
    const auto first = render_viewport_tiles(viewport, registry, {request({4000, 2000})}, false).value();
    EXPECT_TRUE(first.pending);
    ASSERT_EQ(first.tiles.at(id).size(), 1u);
    const auto second = render_viewport_tiles(viewport, registry, {request({4000, 2000})}, false).value();
    EXPECT_FALSE(second.pending);
    EXPECT_GT(second.tiles.at(id).size(), 1u);
    EXPECT_TRUE(viewport.prepared_frames.empty());
    for (const ReadyTile& tile : second.tiles.at(id)) EXPECT_TRUE(registry.views.contains(tile.texture_id));

    // The left half is red, the right half blue, in each tile at its middle.
    for (const auto& [key, tile] : viewport.tiles) {
        if (key.level != viewport.tiles.begin()->first.level) continue;
        const auto size = tile.texture.size();
        const auto texel = texel_at(tile.texture, size.width / 2, size.height / 2);
        const RenderRegion& region = tile.render_region;
        const double middle = (region.origin.x + size.width / 2.0) / region.full_size.width;
        if (std::abs(middle - 0.5) < 0.02) continue;
        EXPECT_EQ(texel[0] > 128, middle < 0.5) << key.column << ", " << key.row;
    }
}

TEST_F(ViewportTest, WaitsWhileTheUserInteractsAndRendersAgainForANewTime) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({4000, 2000})}, false));
    const auto waiting = render_viewport_tiles(viewport, registry, {request({4000, 2000})}, true).value();
    EXPECT_TRUE(waiting.pending);
    EXPECT_EQ(waiting.tiles.at(id).size(), 1u);
    const auto later = render_viewport_tiles(viewport, registry, {request({4000, 2000}, 1)}, true).value();
    EXPECT_TRUE(later.pending);
    EXPECT_EQ(later.tiles.at(id).size(), 1u);
}

TEST_F(ViewportTest, ZoomingInShowsTheLevelBeforeWhileTheNewOneRenders) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({1000, 500})}, false));
    const auto ready = render_viewport_tiles(viewport, registry, {request({1000, 500})}, false).value();
    ASSERT_FALSE(ready.pending);
    // A quarter octave closer.
    const auto zooming = render_viewport_tiles(viewport, registry, {request({1190, 595})}, true).value();
    EXPECT_TRUE(zooming.pending);
    EXPECT_EQ(zooming.tiles.at(id).size(), ready.tiles.at(id).size());
    EXPECT_EQ(zooming.tiles.at(id).front().texture_id, ready.tiles.at(id).front().texture_id);
    const auto settled = render_viewport_tiles(viewport, registry, {request({1190, 595})}, false).value();
    EXPECT_FALSE(settled.pending);
    EXPECT_NE(settled.tiles.at(id).front().texture_id, ready.tiles.at(id).front().texture_id);
}

TEST_F(ViewportTest, NewContentIsRenderedIntoTheTexturesItReplaces) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({1000, 500})}, false).value().redrawn);
    const auto before = render_viewport_tiles(viewport, registry, {request({1000, 500})}, false).value();
    ASSERT_FALSE(before.pending);
    EXPECT_FALSE(render_viewport_tiles(viewport, registry, {request({1000, 500})}, false).value().redrawn)
        << "every tile was ready";
    std::map<TextureId, gpu::TextureView> views = registry.views;
    // A new content key makes every tile stale; the overview is rendered first, then the wanted tiles again.
    project.background_color = {0, 1, 0, 1};
    ViewportRequest changed = request({1000, 500});
    changed.content_key = 6;
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {changed}, false).value().pending);
    const auto after = render_viewport_tiles(viewport, registry, {changed}, false).value();
    EXPECT_FALSE(after.pending);
    EXPECT_TRUE(after.redrawn) << "the compositor must show the new content under the same texture ids";
    ASSERT_EQ(after.tiles.at(id).size(), before.tiles.at(id).size());
    for (std::size_t index = 0; index < after.tiles.at(id).size(); ++index) {
        const TextureId texture = after.tiles.at(id)[index].texture_id;
        EXPECT_EQ(texture, before.tiles.at(id)[index].texture_id);
        EXPECT_EQ(registry.views.at(texture), views.at(texture));
    }
    // The right edge of the project shows the new background.
    const auto right = std::ranges::find_if(viewport.tiles, [&](const auto& entry) {
        const RenderRegion& region = entry.second.render_region;
        return entry.second.rendered_content_key == 6u && region.origin.x + region.size.width == region.full_size.width;
    });
    ASSERT_NE(right, viewport.tiles.end());
    const gpu::Texture& texture = right->second.texture;
    EXPECT_EQ(texel_at(texture, texture.size().width - 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
}

// A change draws again only the parts of the tiles where it shows; the tiles must still be what a renderer that never
// saw the frames before draws, at the wanted level and at the overview's.
TEST_F(ViewportTest, AMovedShapeIsDrawnAgainWhereItWasAndIsAndNowhereElse) {
    const EntityID moved{Uuid{0, 2}};
    project.entities.insert(moved,
                            new_shape_entity({EllipseGeometry{{12, 12}}, WireFill{{1, 1, 0, 1}, SolidPaint{}}, {}}));
    project.hierarchy.push_back(moved);
    const auto settle = [&](ViewportRenderer& renderer, Registry& textures, const ViewportRequest& shown) {
        for (int update = 0; update < 3; ++update) {
            const auto tiles = render_viewport_tiles(renderer, textures, {shown}, false);
            if (!tiles || !tiles->pending) return tiles;
        }
        return render_viewport_tiles(renderer, textures, {shown}, false);
    };
    const auto pixels = [&](const ProjectTile& tile) { return device.read_texture(tile.texture).value(); };
    ViewportRequest shown = request({2400, 1200});
    ASSERT_TRUE(settle(viewport, registry, shown));
    for (int step = 1; step <= 3; ++step) {
        project.entities.at(moved).transform.position = {120.0f + 9 * step, 30.0f + 4 * step};
        ++shown.content_key;
        ASSERT_TRUE(settle(viewport, registry, shown));
    }
    ViewportRenderer fresh = create_viewport_renderer(device).value();
    Registry fresh_textures;
    ASSERT_TRUE(settle(fresh, fresh_textures, shown));
    ASSERT_GT(fresh.tiles.size(), 2u) << "tiles at the wanted level and the overview";
    for (const auto& [key, tile] : fresh.tiles) {
        ASSERT_TRUE(viewport.tiles.contains(key));
        const ProjectTile& updated = viewport.tiles.at(key);
        ASSERT_EQ(updated.rendered_content_key, shown.content_key);
        EXPECT_EQ(pixels(updated), pixels(tile)) << key.level << ": " << key.column << ", " << key.row;
    }

    // A texel far from the shape is left as it was, so a mark there stays.
    const auto corner = std::ranges::find_if(
        viewport.tiles, [](const auto& entry) { return entry.second.render_region.origin == renderer::PixelOrigin{}; });
    ASSERT_NE(corner, viewport.tiles.end());
    const std::array<std::uint8_t, 4> mark{1, 2, 3, 4};
    device.write_texture(corner->second.texture, std::as_bytes(std::span(mark)),
                         {.x = 2, .y = 2, .size = gpu::Extent{1, 1}});
    // The tiles tell the window which parts they wrote, so that it draws again only where those show.
    const auto latest = [&](const ProjectTile& tile) {
        return tile.written->latest(0, 0, tile.render_region.size.width, tile.render_region.size.height);
    };
    std::unordered_map<TileKey, std::uint64_t> latest_before;
    for (const auto& [key, tile] : viewport.tiles) latest_before[key] = latest(tile);
    const std::uint64_t corner_before = corner->second.written->latest(0, 0, 8, 8);
    project.entities.at(moved).transform.position.x += 5;
    ++shown.content_key;
    ASSERT_TRUE(settle(viewport, registry, shown));
    EXPECT_EQ(texel_at(corner->second.texture, 2, 2), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(corner->second.written->latest(0, 0, 8, 8), corner_before) << "the corner was not written";
    EXPECT_TRUE(std::ranges::any_of(viewport.tiles, [&](const auto& entry) {
        return latest(entry.second) > latest_before.at(entry.first);
    })) << "the tiles under the shape were";

    // New content that looks the same changes no picture, so the window need not draw again for it.
    ++shown.content_key;
    for (int update = 0; update < 2; ++update)
        EXPECT_FALSE(render_viewport_tiles(viewport, registry, {shown}, false).value().redrawn) << update;
}

// The editor hands the tiles the projects that it evaluated for the scripts; they must show what evaluating the
// document there shows, and never evaluate again: a clip that adds to the position would move the square twice.
TEST_F(ViewportTest, AProjectShownAsEvaluatedGivesTheTilesOfItsDocumentAtThatTime) {
    const EntityID square{Uuid{0, 1}};
    AnimationClip clip{.name = "slide", .target = square, .duration_seconds = 2};
    clip.tracks.push_back(
        {TrackID{Uuid{0, 3}},
         PropertyKind::PositionX,
         TrackBlend::Add,
         {{KeyframeID{Uuid{0, 4}}, 0, 0.0f, LinearEasing{}}, {KeyframeID{Uuid{0, 5}}, 1, 60.0f, LinearEasing{}}}});
    project.timeline.edit().clips.insert(ClipID{Uuid{0, 6}}, std::move(clip));
    constexpr double time = 1;
    const Project evaluated = evaluate_project_at(project, time);
    ViewportRequest from_document = request({400, 200}, time);
    ViewportRequest as_evaluated = from_document;
    as_evaluated.project = &evaluated;
    as_evaluated.evaluated = true;
    ViewportRenderer plain = create_viewport_renderer(device).value();
    Registry plain_textures;
    for (int update = 0; update < 3; ++update) {
        ASSERT_TRUE(render_viewport_tiles(plain, plain_textures, {from_document}, false));
        ASSERT_TRUE(render_viewport_tiles(viewport, registry, {as_evaluated}, false));
    }
    ASSERT_FALSE(plain.tiles.empty());
    for (const auto& [key, tile] : plain.tiles) {
        ASSERT_TRUE(viewport.tiles.contains(key));
        EXPECT_EQ(device.read_texture(viewport.tiles.at(key).texture).value(),
                  device.read_texture(tile.texture).value())
            << key.level << ": " << key.column << ", " << key.row;
    }
}

// A tile says it is opaque only when every texel is, so that the window may leave out what lies under it; a tile
// drawn again in part says so only while the rest of it still is.
TEST_F(ViewportTest, TilesTellWhetherEveryTexelIsOpaque) {
    const auto opacities = [&](const ViewportRequest& shown) {
        std::vector<bool> opaque;
        for (int update = 0; update < 3; ++update) {
            const auto tiles = render_viewport_tiles(viewport, registry, {shown}, false).value();
            if (tiles.pending) continue;
            for (const ReadyTile& tile : tiles.tiles.at(id)) opaque.push_back(tile.opaque);
            break;
        }
        return opaque;
    };
    const auto all = [](bool value) { return testing::Each(value); };
    ViewportRequest shown = request({2400, 1200});
    EXPECT_THAT(opacities(shown), testing::AllOf(testing::SizeIs(testing::Gt(1)), all(true)));

    // The red square moves over the blue background: the tiles are drawn again in part, and still opaque.
    Entity& square = project.entities.entry_at(0).second;
    square.transform.position.x += 7;
    ++shown.content_key;
    EXPECT_THAT(opacities(shown), all(true));

    // Without the background only the tiles that the square covers are; with both half transparent, none.
    project.background_color = {0, 0, 1, 0};
    square.transform.position.x = 0;
    ++shown.content_key;
    const std::vector<bool> some = opacities(shown);
    EXPECT_THAT(some, testing::Contains(true));
    EXPECT_THAT(some, testing::Contains(false));
    square.transform.position.x = 7;
    ++shown.content_key;
    EXPECT_THAT(opacities(shown), all(false)) << "drawn again in part, where the square left";
    project.background_color = {0, 0, 1, 0.5f};
    square.transform.opacity = 0.5f;
    ++shown.content_key;
    EXPECT_THAT(opacities(shown), testing::AllOf(testing::SizeIs(testing::Gt(1)), all(false)));
}

TEST_F(ViewportTest, TrimsTilesOfProjectsNoLongerShown) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({150, 75})}, false));
    EXPECT_FALSE(registry.views.empty());
    for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(render_viewport_tiles(viewport, registry, {}, false));
    EXPECT_FALSE(viewport.tiles.empty());
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {}, false));
    EXPECT_TRUE(viewport.tiles.empty());
    EXPECT_TRUE(registry.views.empty());
}

TEST_F(ViewportTest, ZoomingFarIntoABlurBlursOnlyWhatShows) {
    Entity& square = project.entities.entry_at(0).second;
    square.effects.push_back({EffectID{Uuid{4, 1}}, LayerBlurEffect{10}});
    // A raster two hundred thousand pixels wide, far beyond any texture; the window shows a sliver of the blurred
    // edge.
    ViewportRequest zoomed = request({200000, 100000});
    zoomed.visible = {0.499f, 0.5f, 0.5005f, 0.501f};
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {zoomed}, false));
    const auto tiles = render_viewport_tiles(viewport, registry, {zoomed}, false);
    ASSERT_TRUE(tiles) << renderer::format_render_error(tiles.error());
    EXPECT_FALSE(tiles->pending);
    const auto& shown = tiles->tiles.at(id);
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 16u);
    const auto found = std::ranges::find_if(viewport.tiles, [&](const auto& entry) {
        const RenderRegion& region = entry.second.render_region;
        const std::uint32_t probe = region.full_size.width / 2 - 30;
        return region.origin.x < probe && region.origin.x + region.size.width > probe &&
               entry.second.rendered_content_key;
    });
    ASSERT_NE(found, viewport.tiles.end());
    const ProjectTile& tile = found->second;
    EXPECT_GT(tile.render_region.full_size.width, device.max_texture_size());
    // Thirty pixels inside the red square's edge, the blue background shows through the blur.
    const auto texel = texel_at(tile.texture, tile.render_region.full_size.width / 2 - 30 - tile.render_region.origin.x,
                                tile.texture.size().height / 2);
    EXPECT_GT(texel[0], 100);
    EXPECT_GT(texel[2], 20);
    EXPECT_LT(texel[2], 128);
}

TEST_F(ViewportTest, AnUnusableViewShowsNothing) {
    ViewportRequest empty = request({100, 100});
    empty.visible = {0.5f, 0, 0.5f, 1};
    const auto tiles = render_viewport_tiles(viewport, registry, {empty}, false).value();
    EXPECT_TRUE(tiles.tiles.at(id).empty());
    EXPECT_FALSE(tiles.pending);
}

TEST_F(ViewportTest, AFrameTooWideForSixteenTilesAtTheCoarsestLevelShowsNothing) {
    // Two billion units wide: even at the coarsest level its raster is thirty tiles wide.
    project.frame = Frame{{0, 0}, {2e9f, 1}};
    for (const bool interacting : {false, false, true}) {
        const auto tiles = render_viewport_tiles(viewport, registry, {request({100, 100})}, interacting).value();
        EXPECT_TRUE(tiles.tiles.at(id).empty());
        EXPECT_FALSE(tiles.pending);
    }
    EXPECT_TRUE(viewport.tiles.empty());
    EXPECT_TRUE(viewport.prepared_frames.empty());
}

TEST(Trimming, KeepsTheNewestTilesWithinTheBudget) {
    ViewportRenderer viewport;
    viewport.frame_counter = 100;
    Registry registry;
    // Four tiles of 96 MiB each, one of them used in this frame and one stale.
    const std::uint64_t used[] = {100, 90, 80, 39};
    for (std::uint32_t column = 0; column < 4; ++column) {
        const RenderRegion region{{32768, 768}, {column * 8192, 0}, {8192, 3072}};
        viewport.tiles[{ProjectID{}, 0, column, 0}] = {5, 0, {}, region, column + 1, used[column]};
        registry.views[column + 1] = {};
    }
    trim_viewport_caches(viewport, registry, {});
    // 288 MiB are left after the stale one: the oldest of the others goes, the one of this frame stays.
    EXPECT_EQ(viewport.tiles.size(), 2u);
    EXPECT_TRUE(viewport.tiles.contains({ProjectID{}, 0, 0, 0}));
    EXPECT_TRUE(viewport.tiles.contains({ProjectID{}, 0, 1, 0}));
    EXPECT_EQ(registry.views.size(), 2u);
}

/// Once another document takes the place of the one that held a project, its tiles go at once, though no frame has
/// drawn tiles since to count them stale.
TEST(Trimming, ForgetsTheProjectsOfAnotherDocument) {
    ViewportRenderer viewport;
    Registry registry;
    const ProjectID kept{Uuid{0, 1}};
    const ProjectID gone{Uuid{0, 2}};
    const RenderRegion region{{256, 256}, {0, 0}, {256, 256}};
    viewport.tiles[{kept, 0, 0, 0}] = {5, 0, {}, region, 1, 0};
    viewport.tiles[{gone, 0, 0, 0}] = {5, 0, {}, region, 2, 0};
    viewport.tiles[{gone, 1, 0, 0}] = {5, 0, {}, region, 3, 0};
    for (TextureId id = 1; id <= 3; ++id) registry.views[id] = {};
    viewport.prepared_frames[gone] = {};

    forget_other_projects(viewport, registry, {kept});
    EXPECT_EQ(viewport.tiles.size(), 1u);
    EXPECT_TRUE(viewport.tiles.contains({kept, 0, 0, 0}));
    EXPECT_EQ(registry.views.size(), 1u);
    EXPECT_TRUE(viewport.prepared_frames.empty());
}

TEST(TextureIds, WrapPastTheLargestToOne) {
    ViewportRenderer viewport;
    viewport.next_texture_id = std::numeric_limits<TextureId>::max();
    EXPECT_EQ(allocate_texture_id(viewport), std::numeric_limits<TextureId>::max());
    EXPECT_EQ(allocate_texture_id(viewport), 1u);
    EXPECT_EQ(time_key(NAN), time_key(0.0));
    EXPECT_NE(time_key(-0.0), time_key(0.0));
}

/// The red square becomes a lit sphere in front of the blue canvas; its 2D part alone is all blue.
void add_sphere(Project& project) {
    project.camera_3d = {.enabled = true, .position = {100, 50, 300}, .target = {100, 50, 0}};
    Entity sphere = new_shape_entity({EllipseGeometry{{80, 80}}, WireFill{{1, 0, 0, 1}, SolidPaint{}}, {}});
    sphere.transform.position = {60, 10};
    project.entities.insert(EntityID{Uuid{0, 1}}, std::move(sphere));
    project.entities_3d.insert(EntityID{Uuid{0, 1}}, Entity3d{.geometry = SphereGeometry3d{}});
}

class ThreeDTilesTest : public ViewportTest {
protected:
    void SetUp() override {
        ViewportTest::SetUp();
        add_sphere(project);
    }

    int red_samples() const {
        int red = 0;
        for (const auto& [key, tile] : viewport.tiles) {
            const auto size = tile.texture.size();
            for (std::uint32_t y = 0; y < size.height; y += 8) {
                for (std::uint32_t x = 0; x < size.width; x += 8) {
                    const auto texel = texel_at(tile.texture, x, y);
                    if (texel[0] > texel[2] + 40) ++red;
                }
            }
        }
        return red;
    }
};

TEST_F(ThreeDTilesTest, DrawsTheThreeDPartIntoItsTiles) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({400, 200})}, false));
    const auto ready = render_viewport_tiles(viewport, registry, {request({400, 200})}, false).value();
    ASSERT_FALSE(ready.pending);
    EXPECT_GT(red_samples(), 10) << "the sphere shows";
}

class WorkerTilesTest : public ThreeDTilesTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        viewport = create_viewport_renderer(device, {.three_d_worker = test::validated_device_options()}).value();
        add_sphere(project);
    }

    /// Renders again until the worker has drawn every tile that it was given.
    ViewportTiles settle(const ViewportRequest& wanted) {
        for (int attempt = 0; attempt < 1200; ++attempt) {
            auto tiles = render_viewport_tiles(viewport, registry, {wanted}, false);
            if (!tiles || !tiles->pending) return tiles.value();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the worker never finished";
        return {};
    }

    const ProjectTile& only_tile() const { return viewport.tiles.begin()->second; }
};

TEST_F(WorkerTilesTest, ShowsTheTwoDPartUntilTheWorkerHasDrawnTheThreeDPart) {
    const auto first = render_viewport_tiles(viewport, registry, {request({400, 200})}, false).value();
    EXPECT_TRUE(first.pending);
    ASSERT_EQ(first.tiles.at(id).size(), 1u);
    ASSERT_EQ(viewport.tiles.size(), 1u);
    ASSERT_TRUE(only_tile().in_flight);
    EXPECT_EQ(red_samples(), 0) << "the canvas shows at once, without the sphere";

    const auto drawn = settle(request({400, 200}));
    EXPECT_TRUE(drawn.redrawn || !only_tile().in_flight);
    EXPECT_FALSE(only_tile().in_flight);
    EXPECT_EQ(only_tile().rendered_content_key, 5u);
    EXPECT_GT(red_samples(), 10) << "the sphere shows";
}

TEST_F(WorkerTilesTest, ATileInFlightKeepsItsPictureUntilDrawnAndIsThenDrawnForTheNewTime) {
    ASSERT_TRUE(render_viewport_tiles(viewport, registry, {request({400, 200}, 0)}, false));
    ASSERT_TRUE(only_tile().in_flight);
    const std::uint64_t ticket = only_tile().in_flight->ticket;

    // A playing tile moves on while its 3D part is drawn: it is not sent again, and it keeps showing.
    const auto playing = render_viewport_tiles(viewport, registry, {request({400, 200}, 0.5)}, false).value();
    EXPECT_TRUE(playing.pending);
    EXPECT_EQ(playing.tiles.at(id).size(), 1u);
    if (only_tile().in_flight) {
        EXPECT_EQ(only_tile().in_flight->ticket, ticket) << "sent again before the worker drew it";
    }

    settle(request({400, 200}, 0.5));
    EXPECT_EQ(only_tile().rendered_time_key, time_key(0.5));
    EXPECT_GT(red_samples(), 10) << "a tile that showed the sphere keeps it while the next time is drawn";
}

} // namespace
} // namespace corvane::renderer_gpu
