#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_editor_core/selection/selection_lock.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_core {
namespace {

using namespace document;
using testing::ElementsAre;

constexpr ProjectID project{{0, 1}};
const SelectionItem a = LayerItem{project, EntityID{{0, 2}}};
const SelectionItem b = LayerItem{project, GroupID{{0, 2}}}; // The same id as `a`, but a group.
const SelectionItem c = ProjectID{{0, 3}};

TEST(Selection, KeepsTheLatestPickLastAndNoRepeats) {
    Selection selection;
    for (const SelectionItem& item : {a, b, c, c, SelectionItem{}}) select_item(selection, item);
    EXPECT_THAT(selection, ElementsAre(a, b, c));
    select_item(selection, selection.front());
    EXPECT_THAT(selection, ElementsAre(b, c, a));
    toggle_selection_item(selection, c);
    EXPECT_THAT(selection, ElementsAre(b, a));
    toggle_selection_item(selection, SelectionItem{});
    toggle_selection_item(selection, c);
    EXPECT_THAT(selection, ElementsAre(b, a, c));
    EXPECT_EQ(primary_item(selection), c);
}

TEST(Selection, ALockedGroupLocksEverythingBelowIt) {
    Scene scene;
    Project board = new_project("Board", {{0, 0}, {10, 10}});
    const GroupID outer{{0, 4}}, inner{{0, 5}};
    const EntityID leaf{{0, 6}};
    board.entities.insert(leaf, new_shape_entity({RectangleGeometry{{1, 1}}}));
    Group outer_group{.name = "Outer", .locked = true, .children = {inner}};
    Group inner_group{.name = "Inner", .children = {leaf}};
    board.groups.insert(outer, outer_group);
    board.groups.insert(inner, inner_group);
    board.hierarchy = {outer};
    scene.projects.insert(project, board);

    EXPECT_TRUE(is_selection_item_locked(LayerItem{project, leaf}, scene));
    EXPECT_TRUE(is_selection_item_locked(LayerItem{project, inner}, scene));
    EXPECT_FALSE(is_selection_item_locked(SelectionItem{project}, scene));
    EXPECT_FALSE(is_selection_item_locked(SelectionItem{MarkID{{0, 7}}}, scene));
    EXPECT_FALSE(is_selection_item_locked(LayerItem{ProjectID{{0, 9}}, leaf}, scene));
    scene.projects.at(project).groups.at(outer).locked = false;
    EXPECT_FALSE(is_selection_item_locked(LayerItem{project, leaf}, scene));
}

} // namespace
} // namespace corvane::editor_core
