#include "corvane_editor_canvas/picking/entity_hit_test.hpp"

#include <gmock/gmock.h>

#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;

Entity placed(ShapeGeometry geometry, Transform transform = {}) {
    Entity entity = new_shape_entity({std::move(geometry)});
    entity.transform = transform;
    return entity;
}

PathSubpath square(float low, float high, bool clockwise) {
    std::vector<PathNode> nodes{{{low, low}}, {{high, low}}, {{high, high}}, {{low, high}}};
    if (!clockwise) std::reverse(nodes.begin(), nodes.end());
    return {nodes, true};
}

TEST(EntityContainsPoint, LineToleranceFollowsTheZoom) {
    Entity line = placed(LineGeometry{{0, 0}, {100, 0}});
    line.shape()->stroke = WireStroke{};
    line.shape()->stroke->width = 1;
    EXPECT_TRUE(entity_contains_point(line, 50, 2, canvas_tolerance(4, 2)));
    EXPECT_FALSE(entity_contains_point(line, 50, 2.1f, canvas_tolerance(4, 2)));
    EXPECT_FLOAT_EQ(canvas_tolerance(4, 0.0001f), 4000);
}

TEST(EntityContainsPoint, BoxesFollowRotationAndScale) {
    const Entity turned = placed(RectangleGeometry{{20, 10}}, {{50, 50}, 1, 1, 1, std::numbers::pi_v<float> / 2, 1});
    EXPECT_TRUE(entity_contains_point(turned, 45, 60, 0));  // local (10, 5)
    EXPECT_FALSE(entity_contains_point(turned, 60, 55, 0)); // beside the turned box
    EXPECT_FALSE(entity_contains_point(placed(RectangleGeometry{{20, 10}}, {{}, 1, 0, 1, 0, 1}), 0, 0, 1));

    Entity image = new_image_entity({});
    image.image()->display_size = {30, 20};
    EXPECT_TRUE(entity_contains_point(image, 0, 0, 0));
    EXPECT_TRUE(entity_contains_point(image, 30, 20, 0));
    EXPECT_FALSE(entity_contains_point(image, -0.001f, 0, 0));

    const Entity ellipse = placed(EllipseGeometry{{10, 4}});
    EXPECT_TRUE(entity_contains_point(ellipse, 5, 2, 0));
    EXPECT_TRUE(entity_contains_point(ellipse, 10, 2, 0));
    EXPECT_FALSE(entity_contains_point(ellipse, 9, 0.5f, 0));
}

TEST(PathHitTest, FillFollowsTheNonzeroRule) {
    const std::vector<PathSubpath> opposite{square(0, 100, true), square(40, 60, false)};
    EXPECT_FALSE(path_hit_test(opposite, true, 50, 50, 1));
    EXPECT_TRUE(path_hit_test(opposite, true, 20, 50, 1));
    const std::vector<PathSubpath> same{square(0, 100, true), square(40, 60, true)};
    EXPECT_TRUE(path_hit_test(same, true, 50, 50, 1));
    EXPECT_FALSE(path_hit_test(same, false, 50, 50, 1)); // unfilled: only near the outline
    EXPECT_TRUE(path_hit_test(same, false, 50, 40.5f, 1));
    EXPECT_FALSE(path_hit_test({PathSubpath{{PathNode{{0, 0}}}, false}}, true, 0, 0, 1));
}

TEST(PathHitTest, CurvesAreFlattenedAlongTheirBend) {
    const PathSubpath bend{{PathNode{{0, 0}, std::nullopt, Position{0, 100}}, PathNode{{100, 0}, Position{100, 100}}},
                           false};
    EXPECT_TRUE(path_hit_test({bend}, false, 50, 75, 1)); // the curve's middle
    EXPECT_FALSE(path_hit_test({bend}, false, 50, 1, 1)); // the chord
}

class TwoProjects : public testing::Test {
protected:
    TwoProjects() {
        projects.insert(back, new_project("Back", {{0, 0}, {200, 200}}));
        projects.insert(front, new_project("Front", {{100, 0}, {300, 200}}));
    }
    EntityID add(ProjectID project, Entity entity) {
        const EntityID id{{0, ++count}};
        projects[project].entities.insert(id, std::move(entity));
        projects[project].hierarchy.push_back(id);
        return id;
    }
    ProjectMap projects;
    ProjectID back{{1, 1}}, front{{1, 2}};
    std::uint64_t count = 0;
};

TEST_F(TwoProjects, TopmostProjectAndEntityWinAndHiddenOnesNeverDo) {
    const EntityID under = add(back, placed(RectangleGeometry{{200, 200}}));
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {150, 50}), (EntityHit{back, under}));
    const EntityID over = add(front, placed(RectangleGeometry{{100, 100}}));
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {150, 50}), (EntityHit{front, over}));
    Entity low = placed(RectangleGeometry{{100, 100}});
    low.z = -1;
    add(front, low);
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {150, 50}), (EntityHit{front, over}));
    projects[front].entities.find(over)->visible = false;
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {150, 50})->first, front);
}

TEST_F(TwoProjects, FrameEdgesBoundThePick) {
    const EntityID wide = add(back, placed(RectangleGeometry{{400, 400}}));
    projects[front].frame = {{500, 0}, {600, 100}};
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {200, 200}), (EntityHit{back, wide}));
    EXPECT_FALSE(hit_test_entity_at_point(1, projects, {200.01f, 100}));
}

TEST_F(TwoProjects, AStretchedOutlineIsHitAsFarAsItsLocalTolerance) {
    // Picking skips entities whose box the point is far from; a stretched outline reaches past its box.
    const PathSubpath flat{{PathNode{{0, 0}}, PathNode{{100, 0}}}, false};
    const EntityID line = add(back, placed(PathGeometry{{flat}}, {{0, 50}, 1, 1, 10, 0, 1}));
    EXPECT_EQ(hit_test_entity_at_point(1, projects, {50, 80}), (EntityHit{back, line}));
    EXPECT_FALSE(hit_test_entity_at_point(1, projects, {50, 95}));
}

} // namespace
} // namespace corvane::editor_canvas
