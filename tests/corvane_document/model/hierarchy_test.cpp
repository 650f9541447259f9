#include "corvane_document/evaluation/bounds.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_document/project/tree_editing.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace corvane::document {
namespace {

using namespace test;

const EntityID first = id_of<EntityID>(1), second = id_of<EntityID>(2), third = id_of<EntityID>(3);
const GroupID outer = id_of<GroupID>(10), inner = id_of<GroupID>(11);

std::vector<EntityID> ids_of(const std::vector<EntityPlacement>& placements) {
    std::vector<EntityID> ids;
    for (const EntityPlacement& placement : placements) ids.push_back(placement.id);
    return ids;
}

TEST(Hierarchy, ComposesWorldTransforms) {
    Project project = project_of({});
    project.entities.insert(first, rectangle(1, 1, {.position = {1, 0}}));
    project.groups.insert(
        outer, Group{.transform = {.position = {10, 0}, .scale = 2, .rotation = std::numbers::pi_v<float> / 2},
                     .children = {first}});
    project.hierarchy.push_back(outer);
    const Transform world = *node_world_transform(project, first);
    EXPECT_NEAR(world.position.x, 10, 1e-5);
    EXPECT_NEAR(world.position.y, 2, 1e-5);
    EXPECT_EQ(world.scale, 2);
    EXPECT_EQ(flatten_visible_entities(project)[0].transform, world);
}

TEST(Hierarchy, PlacesEveryEntityOnceInPaintOrder) {
    Project project = project_of({});
    for (const EntityID id : {first, second, third}) project.entities.insert(id, rectangle(1, 1));
    project.entities.at(third).z = -1;
    project.groups.insert(outer, Group{.visible = false, .children = {second, first}});
    project.groups.insert(inner, Group{.children = {first}});
    project.hierarchy = {outer, inner};

    const auto placements = flatten_visible_entities(project);
    EXPECT_EQ(ids_of(placements), (std::vector{second, first, third})) << "unreachable entities come last";
    EXPECT_FALSE(placements[1].visible) << "the first group met holds an entity listed twice";
    EXPECT_EQ(ids_of(entities_in_paint_order(project)), (std::vector{third, second, first}));

    project.groups.at(inner).children = {outer};
    project.groups.at(outer).children = {inner, second};
    project.hierarchy = {};
    EXPECT_FALSE(parent_world_transform(project, second)) << "below a cycle";
    EXPECT_EQ(flatten_visible_entities(project).size(), 3);
    EXPECT_EQ(ordered_hierarchy_nodes(project).size(), 5);
    EXPECT_FALSE(is_node_locked(project, second));
}

TEST(Hierarchy, SurvivesAnyDepth) {
    // A file can nest groups as deep as it likes.
    constexpr std::size_t depth = 100'000;
    Project project = project_of({});
    project.entities.insert(first, rectangle(10, 10, {.position = {1, 0}}));
    std::vector<GroupID> groups;
    for (std::size_t level = 0; level < depth; ++level) groups.push_back(GroupID{Uuid{.high = 7, .low = level}});
    for (std::size_t level = 0; level < depth; ++level) {
        Group group{.transform = {.position = {1, 0}}, .locked = level == 0};
        group.children.push_back(level + 1 < depth ? HierarchyNode(groups[level + 1]) : HierarchyNode(first));
        project.groups.insert(groups[level], std::move(group));
    }
    project.hierarchy.push_back(groups[0]);

    const auto placements = entities_in_paint_order(project);
    ASSERT_EQ(placements.size(), 1);
    EXPECT_EQ(placements[0].transform.position.x, depth + 1);
    EXPECT_EQ(node_world_transform(project, first)->position.x, depth + 1);
    EXPECT_TRUE(is_node_locked(project, first));
    EXPECT_EQ(collect_group_entities(project, groups[0]), std::vector{first});
    EXPECT_EQ(ordered_hierarchy_nodes(project).size(), depth + 1);
    EXPECT_EQ(group_content_bounds(project, groups[0])->max.x, depth - 1 + 11);
    EXPECT_FALSE(can_place_node(project, groups[0], groups[depth - 1]));

    Project animated = project;
    add_clip(animated, id_of<ClipID>(1), clip(groups[0], {track(PropertyKind::Rotation, {keyframe(0, 1.0f)})}));
    EXPECT_EQ(evaluate_project_at(animated, 0).groups.at(groups[0]).transform.rotation, 1);

    project.groups.at(groups[depth - 1]).children.push_back(groups[0]);
    project.hierarchy.clear();
    EXPECT_FALSE(node_world_transform(project, first)) << "a cycle at the bottom";
    EXPECT_EQ(entities_in_paint_order(project).size(), 1);
}

TEST(Hierarchy, EditsTheTreeWithoutBreakingIt) {
    Project project = project_of({{first, rectangle(1, 1)}, {second, rectangle(1, 1)}, {third, rectangle(1, 1)}});
    project.groups.insert(outer, Group{.children = {}});
    project.groups.insert(inner, Group{});
    project.hierarchy = {first, outer, second, third};
    ASSERT_TRUE(insert_node(project, inner, outer, 0));
    EXPECT_FALSE(insert_node(project, inner, std::nullopt, 0)) << "already in the tree";
    move_node(project, outer, inner, 0);
    EXPECT_EQ(project.groups.at(inner).children, std::vector<HierarchyNode>{}) << "not into its own descendant";
    move_node(project, first, outer, 100);
    EXPECT_EQ(project.groups.at(outer).children, (std::vector<HierarchyNode>{inner, first}));

    const EntityID fourth = id_of<EntityID>(4);
    project = project_of({{first, rectangle(1, 1)}, {second, rectangle(1, 1)}});
    for (const EntityID id : {third, fourth}) project.entities.insert(id, rectangle(1, 1));
    project.groups.insert(inner, Group{.children = {third, fourth}});
    project.hierarchy.push_back(inner);
    const auto dissolved = dissolve_group(project, inner);
    ASSERT_TRUE(dissolved);
    EXPECT_EQ(project.hierarchy, (std::vector<HierarchyNode>{first, second, third, fourth}));
    EXPECT_FALSE(project.groups.contains(inner));
}

} // namespace
} // namespace corvane::document
