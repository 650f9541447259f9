#include "corvane_renderer_gpu/tile_levels.hpp"

#include <gmock/gmock.h>

namespace corvane::renderer_gpu {
namespace {

using testing::ElementsAre;
using testing::FloatEq;

const document::ProjectID project{Uuid{0, 7}};

TEST(TileLevels, FollowTheViewAndStayWithinSixteenTiles) {
    struct Case {
        PixelSize view;
        std::int16_t level;
        PixelSize raster;
        std::size_t tiles;
    };
    for (const Case& expected : {Case{{960, 540}, -4, {960, 540}, 1}, Case{{3840, 2160}, 4, {3840, 2160}, 12},
                                 Case{{7680, 4320}, 5, {4567, 2569}, 15}}) {
        const std::int16_t level = wanted_level(expected.view, {0, 0, 1, 1}, 1024, 1920, 1080);
        EXPECT_EQ(level, expected.level);
        EXPECT_EQ(raster_size_at(1920, 1080, level), expected.raster);
        EXPECT_EQ(visible_tiles(project, {0, 0, 1, 1}, 1024, level, 1920, 1080)->size(), expected.tiles);
    }
    EXPECT_EQ(level_for_view({7680, 4320}, 1920, 1080), 8);
    EXPECT_FALSE(visible_tiles(project, {0, 0, 1, 1}, 1024, 8, 1920, 1080));
}

TEST(TileLevels, TilesCarryAMarginOfOnePixelInsideTheRaster) {
    const auto plans = plan_tiles(project, 4, {3840, 2160}, {1, 0, 3, 0}, 1024);
    ASSERT_EQ(plans.size(), 3u);
    const TilePlan& second = plans[0];
    EXPECT_EQ(second.core_region, (RenderRegion{{3840, 2160}, {1024, 0}, {1024, 1024}}));
    EXPECT_EQ(second.render_region, (RenderRegion{{3840, 2160}, {1023, 0}, {1026, 1025}}));
    EXPECT_THAT(second.raster_rect,
                ElementsAre(FloatEq(1024.0f / 3840), 0, FloatEq(2048.0f / 3840), FloatEq(1024.0f / 2160)));
    EXPECT_THAT(second.texture_rect,
                ElementsAre(FloatEq(1.0f / 1026), 0, FloatEq(1025.0f / 1026), FloatEq(1024.0f / 1025)));
    EXPECT_EQ(plans[2].core_region.size.width, 768u);
    EXPECT_EQ(plans[2].texture_rect[2], 1.0f);
    EXPECT_EQ(plans[2].raster_rect[2], 1.0f);
}

TEST(TileLevels, UnusableRectanglesAndDegenerateFrames) {
    EXPECT_FALSE(is_usable({0.5f, 0, 0.5f, 1}));
    EXPECT_FALSE(is_usable({0, NAN, 1, 1}));
    EXPECT_TRUE(is_usable({-1, -1, 2, 2}));
    EXPECT_EQ(project_extent(0, 0), 1);
    EXPECT_EQ(project_extent(10, 5), 1);
    EXPECT_EQ(project_extent(0, NAN), 1);
    EXPECT_EQ(project_extent(0, 0.25f), 1);
    EXPECT_EQ(project_extent(0, 1920), 1920);
}

TEST(TileLevels, TheOverviewFitsOneTileAndNeverExceedsTheWantedLevel) {
    const std::int16_t overview = overview_level(8, 1920, 1080, 1024);
    EXPECT_EQ(visible_tiles(project, {0, 0, 1, 1}, 1024, overview, 1920, 1080)->size(), 1u);
    EXPECT_LE(raster_size_at(1920, 1080, overview).width, 1024u);
    EXPECT_GT(raster_size_at(1920, 1080, overview + 1).width, 1024u);
    EXPECT_EQ(overview_level(-10, 1920, 1080, 1024), -10);
}

} // namespace
} // namespace corvane::renderer_gpu
