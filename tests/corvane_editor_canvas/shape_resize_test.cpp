#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"
#include "corvane_editor_canvas/entity_geom/shape_resize.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;

TEST(ShapeResize, KeepsCornerRadiusAndMapsOntoTheNewBox) {
    const auto box = std::get<RectangleGeometry>(resize_shape_geometry(RectangleGeometry{{10, 10}, 12}, 300, 40));
    EXPECT_EQ(box, (RectangleGeometry{{300, 40}, 12}));

    const auto line = std::get<LineGeometry>(resize_shape_geometry(LineGeometry{{5, 0}, {5, 100}}, 40, 50));
    EXPECT_EQ(line, (LineGeometry{{0, 0}, {0, 50}}));

    const auto polygon =
        std::get<PolygonGeometry>(resize_shape_geometry(PolygonGeometry{{{-10, -10}, {10, 30}, {0, 10}}}, 100, 100));
    EXPECT_EQ(polygon.points[2], (Position{50, 50}));
}

TEST(ShapeResize, StarFitsTheSmallerSide) {
    const StarGeometry star{{0, 0}, 50, 20, 5, 0};
    const auto resized = std::get<StarGeometry>(resize_shape_geometry(star, 200, 80));
    EXPECT_FLOAT_EQ(resized.outer_radius, 40);
    EXPECT_FLOAT_EQ(resized.inner_radius, 16);
    EXPECT_EQ(resized.center, (Position{100, 40}));
}

TEST(ShapeResize, StarWhoseRadiiRoundTogetherStaysAValidStar) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float outer, inner, side;
    } cases[] = {
        {50, std::nextafter(50.0f, 0.0f), 16.44f}, // the inner radius would round up onto the outer one
        {50, tiny, 16},                            // the inner radius would round down to zero
    };
    for (const auto& [outer, inner, side] : cases) {
        const StarGeometry star{{0, 0}, outer, inner, 5, 0};
        const auto resized = std::get<StarGeometry>(resize_shape_geometry(star, side, side));
        EXPECT_TRUE(validate_star(resized)) << inner;
        EXPECT_FLOAT_EQ(resized.outer_radius, side / 2) << inner;
        EXPECT_NEAR(resized.inner_radius, inner * side / (2 * outer), 1e-5f) << inner;
    }
}

TEST(ShapeResize, SizesNearTheFloatRangesEndsStayValidAndInTheBox) {
    const float tiny = std::numeric_limits<float>::denorm_min(), huge = std::numeric_limits<float>::max();
    const struct {
        ShapeGeometry geometry;
        float width, height;
    } cases[] = {
        {StarGeometry{{0, 0}, 3e38f, 1e38f, 5, 0}, 16, 16}, // its box is wider than a float holds
        {StarGeometry{{0, 0}, 50, 20, 5, 0}, tiny, 16},     // half the side rounds to zero
        {StarGeometry{{0, 0}, 50, std::nextafter(50.0f, 0.0f), 5, 0}, huge, huge},
        {ArcGeometry{{0, 0}, {3e38f, 1}, 0, 90, 0}, 16, 16},
        {ArcGeometry{{0, 0}, {1, 1}, 0, 90, 0.5f}, tiny, tiny},
        {PolygonGeometry{{{-3e38f, -3e38f}, {3e38f, 3e38f}, {0, 3e38f}}}, 16, 16},
        {PolygonGeometry{{{0, 0}, {1, 1}, {0, 1}}}, huge, huge},
    };
    for (const auto& [geometry, width, height] : cases) {
        const ShapeGeometry resized = resize_shape_geometry(geometry, width, height);
        EXPECT_TRUE(validate_shape_values(resized)) << geometry.index() << " " << width;
        // Within a box's side of the new box; a star's radii keep a few float steps apart.
        const LocalBox box = shape_local_bounds(resized);
        EXPECT_GE(box.min.x, -width - 4 * tiny) << geometry.index() << " " << width;
        EXPECT_LE(box.max.y, 2 * height) << geometry.index() << " " << width;
    }
}

TEST(ShapeResize, ArcOfEitherSweepDirectionFillsTheBox) {
    for (const float sweep : {90.0f, -90.0f, -360.0f}) {
        const ArcGeometry arc{{0, 0}, {10, 20}, 30, sweep, 0.5f};
        const auto resized = std::get<ArcGeometry>(resize_shape_geometry(arc, 60, 30));
        EXPECT_EQ(resized.center, (Position{30, 15})) << sweep;
        EXPECT_EQ(resized.radii, (Size{30, 15})) << sweep;
        EXPECT_EQ(resized.sweep_angle_degrees, sweep);
    }
}

TEST(ShapeResize, PathHandlesOutsideTheNodesStillLandInTheBox) {
    PathGeometry path{{PathSubpath{{PathNode{{0, 0}, std::nullopt, Position{20, -10}}, PathNode{{10, 10}}}, false}}};
    EXPECT_EQ(shape_local_bounds(path), (LocalBox{{0, -10}, {20, 10}}));
    const auto resized = std::get<PathGeometry>(resize_shape_geometry(path, 40, 40));
    const auto& nodes = resized.subpaths[0].nodes;
    EXPECT_EQ(nodes[0].position, (Position{0, 20}));
    EXPECT_EQ(nodes[0].out_handle, (Position{40, 0}));
    EXPECT_FALSE(nodes[0].in_handle);
    EXPECT_EQ(nodes[1].position, (Position{20, 40}));
}

TEST(ShapeLocalBounds, PolygonIgnoresNonNumbersAndIsZeroWhenEmpty) {
    EXPECT_EQ(shape_local_bounds(PolygonGeometry{}), LocalBox{});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(shape_local_bounds(PolygonGeometry{{{nan, 2}, {4, nan}, {1, 5}}}), (LocalBox{{1, 2}, {4, 5}}));
}

} // namespace
} // namespace corvane::editor_canvas
