#include "corvane_editor/handlers/grouping.hpp"
#include "layer_fixture.hpp"

namespace corvane::editor::test {

namespace {

using intent::ComponentTreeItem;
using intent::ComponentTreeItemKind;
using intent::DropPlacement;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Grouping : public LayerTest {
protected:
    static ComponentTreeItem row(HierarchyNode node) {
        return {node.is_entity() ? ComponentTreeItemKind::Entity : ComponentTreeItemKind::Group,
                intent::reference_string(node)};
    }
};

TEST_F(Grouping, WrapsTheSelectedSiblingsWhereTheLowestWas) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 4);
    select(id, {layers[2], layers[0]});
    frame({intent::GroupSelection{}});
    const HierarchyNode group = project(id).hierarchy.front();
    EXPECT_EQ(names(project(id).hierarchy, id), "GroupBD");
    EXPECT_EQ(names(project(id).groups.at(*group.group()).children, id), "AC") << "in tree order";
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, group}));

    const GroupID holder = add_group(id, {layers[1], layers[3]});
    select(id, {layers[1], group});
    frame({intent::GroupSelection{}});
    EXPECT_THAT(app.document.history.undo, SizeIs(1)) << "layers of two lists are not grouped";
    select(id, {layers[3], layers[1]});
    frame({intent::GroupSelection{}});
    const auto& inside = project(id).groups.at(holder).children;
    ASSERT_THAT(inside, SizeIs(1));
    EXPECT_EQ(names(project(id).groups.at(*inside[0].group()).children, id), "BD");
}

TEST_F(Grouping, UngroupBakesThePlacementIntoEachChildAndSplitsTheClips) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    Transform child;
    child.position = {5, 5};
    apply(EditProject{id, SetEntityTransform{layers[0], child}});
    const GroupID group = add_group(id, {layers[0], layers[1], layers[2]});
    Transform placed;
    placed.position = {10, 0};
    placed.scale = 2;
    apply(EditProject{id, SetGroupTransform{group, placed}});
    apply(EditProject{id, SetGroupVisible{group, false}});
    apply(EditProject{id, AddClip{ClipID{{5, 5}}, AnimationClip{.name = "spin", .target = group}}});
    select(id, {group});
    frame({intent::UngroupSelection{}});

    EXPECT_EQ(names(project(id).hierarchy, id), "ABC");
    const Entity& moved = project(id).entities.at(layers[0]);
    EXPECT_EQ(moved.transform.position, (Position{20, 10}));
    EXPECT_EQ(moved.transform.scale, 2);
    EXPECT_FALSE(moved.visible) << "a hidden group hides its children";
    const ClipMap& clips = project(id).timeline->clips;
    ASSERT_THAT(clips, SizeIs(3));
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(clips.entry_at(index).second.target, HierarchyNode(layers[index]));
        EXPECT_NE(clips.entry_at(index).first, (ClipID{{5, 5}}));
    }
    EXPECT_EQ(app.selection.back(), editor_core::SelectionItem(editor_core::LayerItem{id, layers[2]}));
    apply_history_command(app, history::Undo{});
    EXPECT_EQ(names(project(id).hierarchy, id), "G");
}

TEST_F(Grouping, UngroupLeavesTheMaskTracksAndInstancesBehind) {
    const ProjectID id = open_rich_document();
    select(id, {rich_stack, rich_instance_root});
    frame({intent::UngroupSelection{}});
    ASSERT_THAT(app.document.history.undo, SizeIs(1)) << "the masked and the instance's root groups dissolve";
    EXPECT_FALSE(project(id).groups.contains(rich_stack));
    EXPECT_THAT(*project(id).component_instances, IsEmpty());
    for (const AnimationClip& clip : project(id).timeline->clips.values()) {
        for (const PropertyTrack& track : clip.tracks) EXPECT_NE(track.property.kind, PropertyKind::Mask);
    }
    expect_reads_back(app.scene());
    select(id, {rich_card});
    frame({intent::CopySelection{}, intent::DeleteSelection{}});
    EXPECT_THAT(app.platform_effects, SizeIs(1));
    EXPECT_THAT(app.document.history.undo, SizeIs(2)) << "a released child can be copied and deleted";
}

TEST_F(Grouping, UngroupRefusesEntitiesAndLockedGroups) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 2);
    const GroupID group = add_group(id, {layers[0]});
    select(id, {group, layers[1]});
    frame({intent::UngroupSelection{}});
    apply(EditProject{id, SetGroupLocked{group, true}});
    select(id, {group});
    frame({intent::UngroupSelection{}, intent::GroupSelection{}});
    EXPECT_THAT(app.document.history.undo, IsEmpty());
}

TEST_F(Grouping, ANewGroupGoesOnTopOfItsList) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const GroupID parent = add_group(id, {layers[0]});
    frame({intent::CreateComponentGroup{intent::reference_string(id), intent::reference_string(GroupID{{9, 9}})}});
    EXPECT_THAT(app.document.history.undo, IsEmpty());
    frame({intent::CreateComponentGroup{intent::reference_string(id), intent::reference_string(parent)}});
    const auto& children = project(id).groups.at(parent).children;
    ASSERT_THAT(children, SizeIs(2));
    EXPECT_EQ(project(id).groups.at(*children[1].group()).name, "Group");
    frame({intent::CreateComponentGroup{intent::reference_string(id), std::nullopt}});
    EXPECT_THAT(project(id).hierarchy, SizeIs(2));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, project(id).hierarchy[1]}));
}

TEST_F(Grouping, SceneTreeMovesAdjustForTheRemovedRow) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    const auto move = [&](HierarchyNode item, ComponentTreeItem target, DropPlacement placement) {
        frame({intent::MoveComponentTreeItem{intent::reference_string(id), row(item), target, placement}});
    };
    move(layers[0], row(layers[2]), DropPlacement::After);
    EXPECT_EQ(names(project(id).hierarchy, id), "BCA");
    const std::size_t steps = app.document.history.undo.size();
    move(layers[0], row(layers[2]), DropPlacement::Inside);
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "already there";
    move(layers[1], {ComponentTreeItemKind::Project, intent::reference_string(id)}, DropPlacement::Inside);
    EXPECT_EQ(names(project(id).hierarchy, id), "CAB");
    move(layers[1], {ComponentTreeItemKind::Project, intent::reference_string(id)}, DropPlacement::Before);
    EXPECT_EQ(names(project(id).hierarchy, id), "CAB");
}

TEST_F(Grouping, MovingSeveralRowsCarriesChildrenAndRefusesCycles) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    const GroupID group = add_group(id, {layers[0]});
    const auto move_all = [&](std::vector<HierarchyNode> items, HierarchyNode target, DropPlacement placement) {
        std::vector<ComponentTreeItem> rows;
        for (const HierarchyNode item : items) rows.push_back(row(item));
        frame({intent::MoveComponentTreeItems{intent::reference_string(id), rows, row(target), placement}});
    };
    // Root list: B C G[A].
    move_all({layers[0], group, layers[1]}, layers[2], DropPlacement::Before);
    EXPECT_EQ(names(project(id).hierarchy, id), "BGC") << "the group and B, in tree order, before C";
    EXPECT_EQ(names(project(id).groups.at(group).children, id), "A");
    const std::size_t steps = app.document.history.undo.size();
    move_all({layers[2], group}, layers[0], DropPlacement::After);
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "a group cannot go inside itself";
    move_all({layers[1], group}, layers[2], DropPlacement::After);
    EXPECT_EQ(names(project(id).hierarchy, id), "CBG") << "after keeps the tree order";
}

TEST_F(Grouping, LockedRowsCanBeHiddenAndUnlockedButNotRenamed) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const GroupID group = add_group(id, {layers[0]});
    apply(EditProject{id, SetGroupLocked{group, true}});
    const intent::Reference project_reference = intent::reference_string(id);
    frame({intent::RenameComponentTreeItem{project_reference, row(layers[0]), "Renamed"},
           intent::SetComponentTreeItemVisibility{project_reference, row(layers[0]), false},
           intent::SetComponentTreeItemLocked{project_reference, row(group), false}});
    EXPECT_EQ(project(id).entities.at(layers[0]).name, "A");
    EXPECT_FALSE(project(id).entities.at(layers[0]).visible);
    EXPECT_FALSE(project(id).groups.at(group).locked);
    frame({intent::RenameComponentTreeItem{project_reference, row(group), "Renamed"}});
    EXPECT_EQ(project(id).groups.at(group).name, "Renamed");
}

TEST_F(Grouping, ReworksOfTheProjectKeepEditsMadeEarlierInTheFrame) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    const intent::Reference project_reference = intent::reference_string(id);
    select(id, {layers[0], layers[1]});
    frame({intent::RenameComponentTreeItem{project_reference, row(layers[0]), "Renamed"},
           intent::SetComponentTreeItemVisibility{project_reference, row(layers[1]), false}, intent::GroupSelection{},
           intent::MoveSelectionInLayerOrder{intent::LayerOrderDirection::Front}});
    EXPECT_EQ(project(id).entities.at(layers[0]).name, "Renamed");
    EXPECT_FALSE(project(id).entities.at(layers[1]).visible);
    EXPECT_EQ(names(project(id).hierarchy, id), "CGroup") << "the new group is moved in the same frame";
    EXPECT_THAT(app.document.history.undo, SizeIs(4));
}

TEST_F(Grouping, CutPutsTheLayersAndTheirClipsOnTheClipboardInOneStep) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 2);
    apply(EditProject{id, AddClip{ClipID{{5, 5}}, AnimationClip{.name = "spin", .target = layers[1]}}});
    apply(EditProject{id, SetEntityLocked{layers[0], true}});
    select(id, {layers[0]});
    frame({intent::CutSelection{}});
    EXPECT_THAT(app.platform_effects, IsEmpty()) << "a locked layer is not cut";
    frame({intent::CopySelection{}});
    EXPECT_THAT(app.platform_effects, SizeIs(1)) << "but it is copied";
    app.platform_effects.clear();

    const Project before = project(id);
    select(id, {layers[1]});
    frame({intent::CutSelection{}});
    ASSERT_THAT(app.platform_effects, SizeIs(1));
    const auto& text = std::get<effect::CopyText>(app.platform_effects[0]).text;
    EXPECT_THAT(text, testing::HasSubstr("\"spin\""));
    EXPECT_THAT(project(id).timeline->clips, IsEmpty());
    EXPECT_THAT(app.selection, IsEmpty());
    apply_history_command(app, history::Undo{});
    EXPECT_EQ(project(id), before);
}

TEST_F(Grouping, AligningSkipsLockedLayersAndRefusesMixedProjects) {
    const ProjectID id = add_project({{0, 0}, {400, 200}});
    const auto layers = add_layers(id, 3);
    for (std::size_t index = 0; index < 3; ++index) {
        Transform placed;
        placed.position = {static_cast<float>(index * 40), static_cast<float>(index * 20)};
        apply(EditProject{id, SetEntityTransform{layers[index], placed}});
    }
    apply(EditProject{id, SetEntityLocked{layers[2], true}});
    const ProjectID other = add_project({{500, 0}, {900, 200}});
    const auto elsewhere = add_layers(other, 1);
    app.selection = {editor_core::LayerItem{id, layers[0]}, editor_core::LayerItem{id, layers[1]},
                     editor_core::LayerItem{other, elsewhere[0]}};
    frame({intent::AlignSelection{editor_core::Alignment::Left, editor_core::AlignmentReference::Selection}});
    EXPECT_THAT(app.document.history.undo, IsEmpty());

    select(id, {layers[0], layers[1], layers[2]});
    frame({intent::AlignSelection{editor_core::Alignment::Right, editor_core::AlignmentReference::Selection}});
    EXPECT_EQ(project(id).entities.at(layers[0]).transform.position.x, 40);
    EXPECT_EQ(project(id).entities.at(layers[2]).transform.position.x, 80) << "the locked layer stays";
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
}

TEST_F(Grouping, DistributingEvensTheGaps) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    const float lefts[] = {0, 40, 100};
    for (std::size_t index = 0; index < 3; ++index) {
        Transform placed;
        placed.position = {lefts[index], 0};
        apply(EditProject{id, SetEntityTransform{layers[index], placed}});
    }
    select(id, {layers[0], layers[1], layers[2]});
    frame({intent::DistributeSelection{editor_core::DistributionAxis::Horizontal}});
    EXPECT_EQ(project(id).entities.at(layers[1]).transform.position.x, 50);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    const GroupID squashed = add_group(id, {layers[0]});
    Transform flat;
    flat.scale_y = 0;
    apply(EditProject{id, SetGroupTransform{squashed, flat}});
    frame({intent::DistributeSelection{editor_core::DistributionAxis::Horizontal}});
    EXPECT_THAT(app.document.history.undo, SizeIs(1)) << "a layer in a flattened group stops the whole intent";
}

TEST_F(Grouping, SceneTreeClicksSelectAndToggleInEitherMode) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 2);
    const GroupID group = add_group(id, {layers[0]});
    enter_animate_mode();
    frame({intent::SelectComponentGroup{intent::reference_string(id), intent::reference_string(group)}});
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, group}));
    frame({intent::ToggleComponentSelection{intent::reference_string(id), row(layers[1])}});
    frame({intent::ToggleComponentSelection{intent::reference_string(id), row(group)}});
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, layers[1]}));
    frame({intent::ToggleComponentSelection{intent::reference_string(id),
                                            {ComponentTreeItemKind::Project, intent::reference_string(id)}}});
    EXPECT_THAT(app.selection, SizeIs(1));
    EXPECT_THAT(app.document.history.undo, IsEmpty());
}

} // namespace
} // namespace corvane::editor::test
