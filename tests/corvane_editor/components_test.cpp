#include "corvane_editor/handlers/components.hpp"
#include "layer_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Components : public LayerTest {
protected:
    void expect_notice(std::string_view state, std::string_view message) {
        EXPECT_EQ(app.authoring_notice.kind, "component");
        EXPECT_EQ(app.authoring_notice.state, state);
        EXPECT_EQ(app.authoring_notice.message, message);
    }

    /// Makes a component of one layer and returns the project's newest component.
    ComponentID make_component(ProjectID id, EntityID layer, std::string name = "Card") {
        select(id, {layer});
        frame({intent::CreateComponentFromSelection{std::move(name)}});
        const auto& components = *project(id).components;
        return components.empty() ? ComponentID{} : components.keys().back();
    }

    ComponentInstanceID instantiate(ProjectID id, ComponentID component) {
        frame({intent::InstantiateComponent{intent::reference_string(id), intent::reference_string(component)}});
        return project(id).component_instances->keys().back();
    }
};

TEST_F(Components, NamesMustHoldTextAndFitTheLimit) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    for (const std::string& name : {std::string("   "), std::string(1025, 'x')}) {
        make_component(id, layers[0], name);
        expect_notice("error", "Enter a component name");
    }
    EXPECT_THAT(*project(id).components, IsEmpty());
    make_component(id, layers[0], std::string(1024, 'x'));
    EXPECT_THAT(*project(id).components, SizeIs(1));
    make_component(id, layers[0], "  Badge");
    EXPECT_EQ(project(id).components->values().back().name, "  Badge") << "stored as given";
    expect_notice("success", "Created component “  Badge”");
}

TEST_F(Components, TheSelectionMustBeLayersOfOneProject) {
    const ProjectID first = add_project();
    const auto layers = add_layers(first, 1);
    const ProjectID second = add_project({{500, 0}, {900, 200}});
    const auto others = add_layers(second, 1);
    for (const editor_core::Selection& selection :
         {editor_core::Selection{}, editor_core::Selection{first},
          editor_core::Selection{editor_core::LayerItem{first, layers[0]},
                                 editor_core::LayerItem{second, others[0]}}}) {
        app.selection = selection;
        frame({intent::CreateComponentFromSelection{"Card"}});
        expect_notice("error", "Select one group or layers from the same project");
    }
}

TEST_F(Components, LayersAreWrappedInASourceGroupInSelectionOrder) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 4);
    const GroupID holder = add_group(id, {layers[0], layers[1], layers[2], layers[3]});
    select(id, {layers[3], layers[1]});
    frame({intent::CreateComponentFromSelection{"Pair"}});
    const auto& children = project(id).groups.at(holder).children;
    ASSERT_THAT(children, SizeIs(3));
    const GroupID source = *children[1].group();
    EXPECT_EQ(project(id).groups.at(source).name, "Component source");
    EXPECT_EQ(names(project(id).groups.at(source).children, id), "DB");
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, source}));
    EXPECT_EQ(project(id).components->values().back().content.roots, std::vector<HierarchyNode>{source});
    EXPECT_THAT(*project(id).component_instances, IsEmpty()) << "the source stays an ordinary group";
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
}

TEST_F(Components, GroupingRefusalsAreExplained) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 2);
    const GroupID group = add_group(id, {layers[1]});
    select(id, {layers[0], layers[1]});
    frame({intent::CreateComponentFromSelection{"Card"}});
    expect_notice("error", "Selected layers must share the same parent before grouping");
    apply(EditProject{id, SetGroupLocked{group, true}});
    select(id, {layers[1]});
    frame({intent::CreateComponentFromSelection{"Card"}});
    expect_notice("error", "Selected layers must share the same parent before grouping");
    select(id, {group});
    frame({intent::CreateComponentFromSelection{"Card"}});
    expect_notice("success", "Created component “Card”"); // A locked group is taken as it stands.
}

TEST_F(Components, InstancesStepDownTheBoardAndCanBeDetached) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const ComponentID card = make_component(id, layers[0]);
    const ComponentInstanceID first = instantiate(id, card);
    expect_notice("success", "Added Card instance");
    const GroupID root = project(id).component_instances->at(first).root_group;
    EXPECT_EQ(project(id).hierarchy.back(), HierarchyNode(root));
    EXPECT_EQ(project(id).groups.at(root).name, "Card instance");
    EXPECT_EQ(project(id).groups.at(root).transform.position, (Position{24, 24}));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, root}));
    // The next is named in the language shown, around the component's own name.
    app.program_names.replace(editor_core::Language::Spanish, {{"%s instance", "Instancia de %s"}});
    const ComponentInstanceID second = instantiate(id, card);
    const GroupID next = project(id).component_instances->at(second).root_group;
    EXPECT_EQ(project(id).groups.at(next).transform.position, (Position{48, 48}));
    EXPECT_EQ(project(id).groups.at(next).name, "Instancia de Card");

    frame({intent::InstantiateComponent{intent::reference_string(id), intent::reference_string(ComponentID{{4, 4}})}});
    expect_notice("error", "Component definition is missing");

    frame({intent::DetachComponentInstance{intent::reference_string(id), intent::reference_string(first)}});
    expect_notice("success", "Detached instance; its layers remain editable");
    EXPECT_THAT(*project(id).component_instances, SizeIs(1));
    EXPECT_TRUE(project(id).groups.contains(root));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::LayerItem{id, root}));
}

TEST_F(Components, StyleOverridesAreCapturedAndReset) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const ComponentID card = make_component(id, layers[0]);
    const ComponentInstanceID instance = instantiate(id, card);
    const ComponentInstanceID other = instantiate(id, card);
    const EntityID copy = project(id).component_instances->at(instance).mapping.entities.values().front();
    const auto reference = [](auto value) { return intent::reference_string(value); };

    const std::size_t steps = app.document.history.undo.size();
    frame({intent::ResetComponentStyleOverride{reference(id), reference(instance), std::nullopt}});
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "nothing to reset";

    apply(EditProject{id, SetEntityTransform{copy, Transform{.opacity = 0.5f}}});
    frame({intent::CaptureComponentStyleOverride{reference(id), reference(other), reference(copy)}});
    expect_notice("error", "The selected layer is not part of this component instance");
    frame({intent::CaptureComponentStyleOverride{reference(id), reference(instance), reference(copy)}});
    expect_notice("success", "Saved the selected layer’s style as an instance override");
    const StyleOverrideMap& overrides = project(id).component_instances->at(instance).style_overrides;
    ASSERT_THAT(overrides, SizeIs(1));
    EXPECT_EQ(overrides.keys().front(), layers[0]) << "keyed by the definition's id";
    EXPECT_EQ(overrides.values().front().opacity, 0.5f);
    EXPECT_EQ(overrides.values().front().fill->value, project(id).entities.at(copy).shape()->fill);

    frame({intent::SynchronizeComponentInstance{reference(id), reference(instance)}});
    expect_notice("success", "Synchronized instance while preserving its overrides");
    frame({intent::ResetComponentStyleOverride{reference(id), reference(instance), reference(copy)}});
    expect_notice("success", "Reset the selected layer to the component definition");
    EXPECT_THAT(project(id).component_instances->at(instance).style_overrides, IsEmpty());
}

TEST_F(Components, RenamingKeepsTheContent) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const ComponentID card = make_component(id, layers[0]);
    instantiate(id, card);
    frame({intent::RenameComponentDefinition{intent::reference_string(id), intent::reference_string(card), " "}});
    expect_notice("error", "Enter a component name");
    frame({intent::RenameComponentDefinition{intent::reference_string(id), intent::reference_string(card), "Tile"}});
    expect_notice("success", "Renamed component to “Tile”");
    EXPECT_EQ(project(id).components->at(card).name, "Tile");
}

TEST_F(Components, StructuralEditsInsideAnInstanceAreRefused) {
    const ProjectID id = add_project();
    const auto layers = add_layers(id, 1);
    const ComponentInstanceID instance = instantiate(id, make_component(id, layers[0]));
    const GroupID root = project(id).component_instances->at(instance).root_group;
    const EntityID copy = project(id).component_instances->at(instance).mapping.entities.values().front();
    const GroupID copied_source = *project(id).groups.at(root).children.front().group();
    const auto reference = [](auto value) { return intent::reference_string(value); };
    const std::size_t steps = app.document.history.undo.size();
    const intent::Intent edits[] = {
        intent::GroupSelection{},
        intent::DuplicateSelection{},
        intent::CutSelection{},
        intent::DeleteSelection{},
        intent::CreateComponentFromSelection{"Nested"},
        intent::CreateComponentGroup{reference(id), reference(copied_source)},
        intent::MoveComponentTreeItem{reference(id),
                                      {intent::ComponentTreeItemKind::Entity, reference(layers[0])},
                                      {intent::ComponentTreeItemKind::Group, reference(copied_source)},
                                      intent::DropPlacement::Inside},
        intent::MoveComponentTreeItem{reference(id),
                                      {intent::ComponentTreeItemKind::Entity, reference(copy)},
                                      {intent::ComponentTreeItemKind::Project, reference(id)},
                                      intent::DropPlacement::Inside},
    };
    for (const intent::Intent& structural : edits) {
        select(id, {copy});
        frame({structural});
        EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << intent::intent_name(structural);
    }
    select(id, {copied_source});
    frame({intent::UngroupSelection{}});
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "a group inside an instance stays";
    EXPECT_THAT(app.platform_effects, IsEmpty()) << "a refused cut leaves the clipboard alone";
    expect_reads_back(app.scene());
}

} // namespace
} // namespace corvane::editor::test
