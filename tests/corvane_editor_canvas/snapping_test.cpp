#include "corvane_editor_canvas/snapping/entity_snapping.hpp"
#include "corvane_editor_canvas/snapping/snap_candidate.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using testing::ElementsAre;

LocalBox span(float low, float high) { return {{low, 0}, {high, 10}}; }

TEST(FindSnapCandidate, TakesTheSmallestOffsetAndKeepsTheEarlierOnTies) {
    const std::vector<LocalBox> one{span(0, 20)};
    const SnapCandidate centre = find_snap_candidate(SnapAxis::X, span(10, 30), one, 1);
    EXPECT_EQ(centre.kind, SnapKind::Align);
    EXPECT_EQ(centre.offset, 0);
    EXPECT_EQ(centre.coordinate, 10);

    const SnapCandidate gap = find_snap_candidate(SnapAxis::X, span(0, 10), std::vector{span(15, 40)}, 6);
    EXPECT_EQ(gap.kind, SnapKind::GapBefore);
    EXPECT_EQ(gap.offset, 0);

    const std::vector<LocalBox> twins{span(50, 60), span(-50, 32)};
    EXPECT_EQ(find_snap_candidate(SnapAxis::X, span(0, 52), twins, 3).target, twins[0]);
    EXPECT_EQ(find_snap_candidate(SnapAxis::X, span(0, 10), {}, 3).kind, SnapKind::None);
    EXPECT_EQ(find_snap_candidate(SnapAxis::Y, span(0, 10), one, 3).kind, SnapKind::Align); // same y spans
}

class SnapBoard : public testing::Test {
protected:
    SnapBoard() : project(new_project("Board", {{0, 0}, {1000, 1000}})) {}
    EntityID box(float x, float y, float width, float height, bool visible = true) {
        const EntityID id{{0, ++count}};
        Entity entity = new_shape_entity({RectangleGeometry{{width, height}}});
        entity.transform.position = {x, y};
        entity.visible = visible;
        project.entities.insert(id, entity);
        project.hierarchy.push_back(id);
        return id;
    }
    Project project;
    std::uint64_t count = 0;
};

TEST_F(SnapBoard, StopsAGapBeforeItsNeighbour) {
    box(300, 400, 100, 100);
    const EntityID moving = box(0, 400, 100, 100);
    const SnappedMove snapped = snap_entity_move(project, moving, {193, 400}, 1);
    EXPECT_EQ(snapped.position, (Position{195, 400}));
    ASSERT_EQ(snapped.guides.size(), 2u);
    EXPECT_EQ(snapped.guides[0], (SnapGuide{295, 450, 300, 450, true}));
    EXPECT_FALSE(snapped.guides[1].spacing); // the tops line up too
}

TEST_F(SnapBoard, FrameEdgesAndThresholdsFollowTheZoom) {
    const EntityID moving = box(50, 500, 100, 100);
    const SnappedMove edge = snap_entity_move(project, moving, {-2, 500}, 2);
    EXPECT_EQ(edge.position, (Position{0, 500}));
    EXPECT_THAT(edge.guides, ElementsAre(SnapGuide{0, 0, 0, 1000, false}));
    EXPECT_EQ(snap_entity_move(project, moving, {-4, 500}, 2).position, (Position{-4, 500})); // beyond 3 units
    // 6000 units at this zoom: the right edge is nearest to the frame's left edge.
    EXPECT_EQ(snap_entity_move(project, moving, {-4000, 500}, 0.0005f).position.x, -100);
}

TEST_F(SnapBoard, HiddenEntitiesAndMissingOnesDoNotSnap) {
    box(300, 300, 100, 100, false);
    const EntityID moving = box(50, 500, 100, 100);
    EXPECT_TRUE(snap_entity_move(project, moving, {302, 302}, 1).guides.empty());
    EXPECT_EQ(snap_entity_move(project, EntityID{{9, 9}}, {302, 302}, 1).position, (Position{302, 302}));
}

TEST_F(SnapBoard, SpacingMarkerSitsBetweenBoxesThatDoNotOverlap) {
    box(300, 0, 100, 100);
    const EntityID moving = box(0, 600, 100, 100);
    const SnappedMove snapped = snap_entity_move(project, moving, {193, 600}, 1);
    ASSERT_FALSE(snapped.guides.empty());
    EXPECT_EQ(snapped.guides[0], (SnapGuide{295, 350, 300, 350, true}));
}

} // namespace
} // namespace corvane::editor_canvas
