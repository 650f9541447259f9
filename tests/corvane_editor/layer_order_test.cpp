#include "corvane_editor/handlers/layer_order.hpp"
#include "layer_fixture.hpp"

namespace corvane::editor::test {
namespace {

using intent::LayerOrderDirection;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class LayerOrder : public LayerTest {};

TEST_F(LayerOrder, RestacksTheSelectedSiblingsAsABlock) {
    const struct {
        LayerOrderDirection direction;
        std::string_view order;
    } cases[] = {
        {LayerOrderDirection::Forward, "ADBC"},
        {LayerOrderDirection::Backward, "BCAD"},
        {LayerOrderDirection::Front, "ADBC"},
        {LayerOrderDirection::Back, "BCAD"},
    };
    for (const auto& [direction, order] : cases) {
        app = EditorApplication(EditorEnvironment{[time = now_] { return *time; }, IdSource(7)});
        const ProjectID id = add_project();
        const auto layers = add_layers(id, 4);
        apply(EditProject{id, SetEntityZ{layers[0], 5}});
        select(id, {layers[2], layers[1]});
        frame({intent::MoveSelectionInLayerOrder{direction}});
        EXPECT_EQ(names(project(id).hierarchy, id), order);
        EXPECT_EQ(project(id).entities.at(layers[0]).z, 0) << "every paint key is cleared";
        EXPECT_THAT(app.document.history.undo, SizeIs(1));
    }
}

TEST_F(LayerOrder, ALayerOnTopStaysAndTheStepIsStillRecorded) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    apply(EditProject{id, SetEntityZ{layers[2], 3}});
    select(id, {layers[2]});
    frame({intent::MoveSelectionInLayerOrder{LayerOrderDirection::Forward}});
    EXPECT_EQ(names(project(id).hierarchy, id), "ABC");
    EXPECT_EQ(project(id).entities.at(layers[2]).z, 0);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
}

TEST_F(LayerOrder, LayersOfDifferentListsOrLockedLayersStay) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    add_group(id, {layers[1]});
    select(id, {layers[0], layers[1]});
    frame({intent::MoveSelectionInLayerOrder{LayerOrderDirection::Front}, intent::DuplicateSelection{}});
    apply(EditProject{id, SetEntityLocked{layers[0], true}});
    select(id, {layers[0]});
    frame({intent::MoveSelectionInLayerOrder{LayerOrderDirection::Front}, intent::DeleteSelection{}});
    EXPECT_THAT(app.document.history.undo, IsEmpty());
}

TEST_F(LayerOrder, DuplicatesLandAboveTheTopmostSelectedSiblingWithNewIds) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 4);
    const GroupID group = add_group(id, {layers[1], layers[2]});
    apply(EditProject{id, AddClip{ClipID{{5, 5}}, AnimationClip{.name = "spin", .target = layers[2]}}});
    apply(EditProject{id, SetEntityLocked{layers[3], true}});
    select(id, {layers[3], layers[0]});
    frame({intent::DuplicateSelection{}});
    EXPECT_EQ(names(project(id).hierarchy, id), "ADADG");
    const auto& root = project(id).hierarchy;
    EXPECT_TRUE(project(id).entities.at(*root[3].entity()).locked) << "a locked copy of a locked layer";
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, root[2]}, editor_core::LayerItem{id, root[3]}));

    select(id, {group});
    frame({intent::DuplicateSelection{}});
    const Group& copy = project(id).groups.at(*project(id).hierarchy[5].group());
    EXPECT_EQ(names(copy.children, id), "BC");
    EXPECT_NE(copy.children[1], HierarchyNode(layers[2]));
    EXPECT_THAT(project(id).timeline->clips, SizeIs(2));
    EXPECT_EQ(project(id).timeline->clips.entry_at(1).second.target, copy.children[1]) << "the clip follows";

    apply(EditProject{id, SetGroupLocked{group, true}});
    select(id, {layers[1]});
    const std::size_t steps = app.document.history.undo.size();
    frame({intent::DuplicateSelection{}});
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "nothing is added to a locked group";
}

TEST_F(LayerOrder, DeletingAProjectNeedsItAsThePrimaryItem) {
    const ProjectID first = add_project();
    const auto layers = add_layers(first, 1);
    const ProjectID second = add_project({{500, 0}, {900, 200}});
    app.selection = {editor_core::LayerItem{first, layers[0]}, second};
    frame({intent::DeleteSelection{}});
    EXPECT_FALSE(app.scene().projects.contains(second));
    EXPECT_TRUE(project(first).entities.contains(layers[0]));
    EXPECT_THAT(app.selection, IsEmpty());

    app.selection = {editor_core::LayerItem{first, layers[0]}, MarkID{{3, 3}}};
    frame({intent::DeleteSelection{}});
    EXPECT_TRUE(project(first).entities.contains(layers[0]));
}

TEST_F(LayerOrder, DeletingAGroupTakesItsSubtreeAndTheirClips) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 3);
    const GroupID inner = add_group(id, {layers[1]});
    const GroupID outer = add_group(id, {inner, layers[2]});
    apply(EditProject{id, AddClip{ClipID{{5, 5}}, AnimationClip{.name = "spin", .target = layers[1]}}});
    apply(EditProject{id, AddClip{ClipID{{6, 6}}, AnimationClip{.name = "fade", .target = inner}}});
    select(id, {layers[1], outer});
    frame({intent::DeleteSelection{}});
    EXPECT_EQ(names(project(id).hierarchy, id), "A");
    EXPECT_THAT(project(id).groups, IsEmpty());
    EXPECT_THAT(project(id).entities, SizeIs(1));
    EXPECT_THAT(project(id).timeline->clips, IsEmpty());
    EXPECT_THAT(app.selection, IsEmpty());
    apply_history_command(app, history::Undo{});
    EXPECT_THAT(project(id).timeline->clips, SizeIs(2));
}

TEST_F(LayerOrder, DeletingCarriesOffTheLayersVideo3dStateAndInstance) {
    const ProjectID id = open_rich_document();
    ASSERT_FALSE(project(id).media_tracks.empty());
    select(id, {rich_stack});
    frame({intent::DeleteSelection{}});
    ASSERT_THAT(app.document.history.undo, SizeIs(1)) << "the video layer could be deleted";
    EXPECT_THAT(project(id).media_tracks, IsEmpty());
    EXPECT_THAT(project(id).entities_3d, IsEmpty());
    expect_reads_back(app.scene());

    select(id, {rich_instance_root});
    frame({intent::DeleteSelection{}});
    ASSERT_THAT(app.document.history.undo, SizeIs(2)) << "an instance's root can be deleted";
    EXPECT_THAT(*project(id).component_instances, IsEmpty());
    EXPECT_THAT(*project(id).components, SizeIs(1)) << "the definition stays";
    expect_reads_back(app.scene());
}

TEST_F(LayerOrder, ALayerInsideAnInstanceCannotBeDeletedAlone) {
    const ProjectID id = open_rich_document();
    const HierarchyNode copied_dot = project(id).groups.at(rich_instance_root).children.front();
    select(id, {copied_dot});
    frame({intent::DeleteSelection{}, intent::DuplicateSelection{}});
    EXPECT_THAT(app.document.history.undo, IsEmpty());
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, copied_dot}));
}

TEST_F(LayerOrder, ANewCubeCanBeDeletedAndTheDocumentReadsBack) {
    const ProjectID id = add_project({{0, 0}, {1920, 1080}});
    frame({intent::Add3dPrimitive{intent::Primitive3d::Cube}});
    select(id, {project(id).hierarchy.back()});
    frame({intent::DeleteSelection{}});
    EXPECT_THAT(project(id).entities, IsEmpty());
    EXPECT_THAT(project(id).entities_3d, IsEmpty());
    expect_reads_back(app.scene());
}

} // namespace
} // namespace corvane::editor::test
