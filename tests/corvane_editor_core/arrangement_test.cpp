#include "corvane_editor_core/arrangement/arrangement.hpp"

#include <gmock/gmock.h>

#include <numbers>

namespace corvane::editor_core {
namespace {

using namespace document;
using testing::ElementsAre;
using testing::Field;

constexpr float half_turn = std::numbers::pi_v<float>;

/// Rectangles of a 420 x 260 project, each placed by its own transform, optionally inside groups.
class Board {
public:
    Board() : project_(new_project("Board", {{0, 0}, {420, 260}})) {}

    EntityID rectangle(float x, float y, float width = 10, float height = 10, NodeParent parent = {}) {
        const EntityID id{{0, ++count_}};
        Entity entity = new_shape_entity({RectangleGeometry{{width, height}}});
        entity.transform.position = {x, y};
        project_.entities.insert(id, entity);
        children(parent).push_back(id);
        return id;
    }

    GroupID group(Transform transform, NodeParent parent = {}) {
        const GroupID id{{1, ++count_}};
        project_.groups.insert(id, Group{.name = "Group", .transform = transform});
        children(parent).push_back(id);
        return id;
    }

    Project& project() { return project_; }
    ArrangementTargets targets(const std::vector<HierarchyNode>& nodes) const {
        return build_arrangement_targets(project_, id, nodes);
    }
    std::optional<ArrangementResult> arrange(const std::vector<HierarchyNode>& nodes, ArrangeCommand command) const {
        return arrange_selection(targets(nodes), command);
    }

    static constexpr ProjectID id{{0, 100}};

private:
    std::vector<HierarchyNode>& children(NodeParent parent) {
        return parent ? project_.groups.at(*parent).children : project_.hierarchy;
    }

    Project project_;
    std::uint64_t count_ = 0;
};

Transform at(float x, float y, float rotation = 0, float scale = 1) {
    return {.position = {x, y}, .scale = scale, .rotation = rotation};
}

TEST(NodeBounds, PlaceTheContentBoxByTheWorldTransform) {
    const Entity rectangle = new_shape_entity({RectangleGeometry{{100, 50}}});
    const Bounds turned = entity_content_bounds(rectangle, at(10, 20, half_turn / 2));
    EXPECT_NEAR(turned.min.x, -40, 1e-4);
    EXPECT_NEAR(turned.min.y, 20, 1e-4);
    EXPECT_NEAR(turned.max.x, 10, 1e-4);
    EXPECT_NEAR(turned.max.y, 120, 1e-4);

    const Entity negative = new_shape_entity({RectangleGeometry{{-5, 8}}});
    EXPECT_EQ(entity_content_bounds(negative, at(1, 1)), (Bounds{{1, 1}, {1, 9}}));
    const Entity star = new_shape_entity({StarGeometry{.center = {5, 5}, .outer_radius = 3, .inner_radius = 1}});
    EXPECT_EQ(entity_content_bounds(star, {}), (Bounds{{2, 2}, {8, 8}}));
    const Entity line = new_shape_entity({LineGeometry{{std::nanf(""), 0}, {4, 6}}});
    EXPECT_EQ(entity_content_bounds(line, {}), (Bounds{{4, 6}, {4, 6}}));
    const Entity empty = new_shape_entity({PolygonGeometry{}});
    EXPECT_EQ(entity_content_bounds(empty, at(50, 50)), (Bounds{{50, 50}, {50, 50}}));
}

TEST(NodeBounds, AGroupUnitesItsEntitiesOrIsAPoint) {
    Board board;
    const GroupID outer = board.group(at(100, 0));
    board.rectangle(0, 0, 10, 10, outer);
    board.rectangle(20, 30, 10, 10, outer);
    const GroupID empty = board.group(at(5, 6), outer);
    EXPECT_EQ(node_visual_bounds(board.project(), outer), (Bounds{{100, 0}, {130, 40}}));
    EXPECT_EQ(node_visual_bounds(board.project(), empty), (Bounds{{105, 6}, {105, 6}}));
    EXPECT_EQ(node_visual_bounds(board.project(), GroupID{{9, 9}}), std::nullopt);
}

TEST(NodeBounds, FindsSelectedAncestorsAtAnyDepthAndSurvivesCycles) {
    Board board;
    const GroupID top = board.group({});
    const GroupID middle = board.group({}, top);
    const EntityID leaf = board.rectangle(0, 0, 1, 1, middle);
    EXPECT_TRUE(has_selected_ancestor(board.project(), leaf, {top}));
    EXPECT_FALSE(has_selected_ancestor(board.project(), leaf, {leaf}));

    const GroupID a = board.group({}), b = board.group({});
    Project& project = board.project();
    std::erase(project.hierarchy, HierarchyNode(a));
    std::erase(project.hierarchy, HierarchyNode(b));
    project.groups.at(a).children.push_back(b);
    project.groups.at(b).children.push_back(a);
    EXPECT_FALSE(has_selected_ancestor(project, a, {top}));
}

TEST(Arrangement, AlignsToTheSelectionOrTheProject) {
    Board board;
    const EntityID first = board.rectangle(10, 0), second = board.rectangle(20, 50), third = board.rectangle(30, 90);
    const auto left = board.arrange({first, second, third}, Align{Alignment::Left, AlignmentReference::Selection});
    ASSERT_TRUE(left);
    EXPECT_THAT(left->placements, ElementsAre(Field(&NodePlacement::node, HierarchyNode(second)),
                                              Field(&NodePlacement::node, HierarchyNode(third))));
    for (const NodePlacement& placement : left->placements) EXPECT_EQ(placement.transform.position.x, 10);
    EXPECT_EQ(board.arrange({first}, Align{Alignment::Left, AlignmentReference::Selection}), std::nullopt);

    const auto middle = board.arrange({first, third}, Align{Alignment::VerticalCenter, AlignmentReference::Project});
    ASSERT_TRUE(middle);
    for (const NodePlacement& placement : middle->placements) EXPECT_EQ(placement.transform.position.y, 125);
}

TEST(Arrangement, DistributesWithEqualGaps) {
    Board board;
    const EntityID a = board.rectangle(0, 0), b = board.rectangle(100, 0), c = board.rectangle(40, 0);
    const auto spaced = board.arrange({a, b, c}, Distribute{DistributionAxis::Horizontal});
    ASSERT_TRUE(spaced);
    ASSERT_EQ(spaced->placements.size(), 1u);
    EXPECT_EQ(spaced->placements[0].node, HierarchyNode(c));
    EXPECT_EQ(spaced->placements[0].transform.position.x, 50);
    EXPECT_EQ(board.arrange({a, b}, Distribute{DistributionAxis::Horizontal}), std::nullopt);

    // Overlapping items get equal negative gaps.
    const EntityID wide = board.rectangle(0, 0, 100, 10), inner = board.rectangle(10, 0), end = board.rectangle(50, 0);
    const auto overlapped = board.arrange({wide, inner, end}, Distribute{DistributionAxis::Horizontal});
    ASSERT_TRUE(overlapped);
    ASSERT_EQ(overlapped->placements.size(), 1u);
    EXPECT_EQ(overlapped->placements[0].node, HierarchyNode(wide)) << "by centre: inner, wide, end";
    EXPECT_EQ(overlapped->placements[0].transform.position.x, -15) << "a gap of (60 - 10 - 120) / 2";
}

TEST(Arrangement, MovesNodesAsTheyAreSeenInsideTransformedGroups) {
    Board board;
    const GroupID turned = board.group(at(0, 0, half_turn / 2));
    const EntityID inside = board.rectangle(0, 0, 10, 10, turned);
    const auto moved = board.arrange({inside}, Translate{10, 0});
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->placements[0].transform.position.x, 0, 1e-5);
    EXPECT_NEAR(moved->placements[0].transform.position.y, -10, 1e-5);

    const GroupID flat = board.group(at(0, 0, 0, 0));
    const EntityID squashed = board.rectangle(0, 0, 10, 10, flat);
    const EntityID free = board.rectangle(5, 5);
    const auto scaled = board.arrange({squashed, free}, Scale{2, 0, 0});
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->placements.size(), 1u) << "a node below a group of scale 0 is left out";
    EXPECT_EQ(scaled->placements[0].transform, (Transform{.position = {10, 10}, .scale = 2}));
}

TEST(Arrangement, RefusesUnusableNumbers) {
    Board board;
    const EntityID node = board.rectangle(5, 5);
    const float nan = std::nanf("");
    for (const ArrangeCommand& command :
         std::vector<ArrangeCommand>{Scale{0, 0, 0}, Scale{-1, 0, 0}, Scale{INFINITY, 0, 0}, Scale{2, nan, 0},
                                     Translate{nan, 0}, Rotate{1, 0, INFINITY}, Translate{0, 0}}) {
        EXPECT_EQ(board.arrange({node}, command), std::nullopt) << command.index();
    }
    const auto turned = board.arrange({node}, Rotate{half_turn, 0, 0});
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->placements[0].transform.position.x, -5, 1e-5);
    EXPECT_EQ(turned->placements[0].transform.rotation, half_turn);
}

TEST(Arrangement, BecomesOneEditOfTheProject) {
    const ArrangementResult result{{{at(1, 2), EntityID{{0, 1}}}, {at(3, 4), GroupID{{0, 2}}}}, Board::id};
    const SceneOperation operation = entity_layout_edit(result);
    const auto* edit = std::get_if<EditProject>(&operation);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->id, Board::id);
    const auto* transforms = edit_as<SetNodeTransforms>(edit->edit);
    ASSERT_TRUE(transforms);
    ASSERT_EQ(transforms->transforms.size(), 2u);
    EXPECT_EQ(transforms->transforms[1].node, HierarchyNode(GroupID{{0, 2}}));
    EXPECT_EQ(transforms->transforms[1].transform, at(3, 4));
}

} // namespace
} // namespace corvane::editor_core
