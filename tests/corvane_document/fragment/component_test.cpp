#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/fragment/component_edit.hpp"
#include "corvane_document/fragment/component_error.hpp"
#include "corvane_document/fragment/component_validation.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using namespace test;

const ComponentID button = id_of<ComponentID>(1);
const ComponentInstanceID placed = id_of<ComponentInstanceID>(2);
const EntityID face = id_of<EntityID>(3);
const GroupID root = id_of<GroupID>(4);
constexpr Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};

DocumentFragment content_of(Entity entity) {
    DocumentFragment content;
    content.entities.insert(face, std::move(entity));
    content.roots.push_back(face);
    return content;
}

Entity coloured(Color color, Position position = {}) {
    Entity entity = rectangle(10, 10, {.position = position});
    entity.shape()->fill->color = color;
    return entity;
}

class Components : public ::testing::Test {
protected:
    void edit(ComponentEdit change) {
        auto edited = with_component_edit(project, std::move(change), ids);
        ASSERT_TRUE(edited) << describe(edited.error());
        project = std::move(*edited);
    }

    ComponentError refusal(ComponentEdit change) {
        const Project before = project;
        auto edited = with_component_edit(project, std::move(change), ids);
        EXPECT_EQ(project, before);
        return edited ? ComponentError{} : edited.error();
    }

    EntityID copy_of_face() const { return project.component_instances->at(placed).mapping.entities.at(face); }

    Project project = new_project("p", Frame{{0, 0}, {100, 100}});
    IdSource ids{5};
};

TEST_F(Components, InstancesFollowTheirDefinitionAndKeepOverrides) {
    edit(CreateDefinition{button, "Button", content_of(coloured(blue))});
    edit(Instantiate{.instance = placed, .component = button, .index = 9, .root_group = root, .name = "copy"});
    EXPECT_EQ(project.hierarchy, std::vector<HierarchyNode>{root});
    EXPECT_EQ(project.groups.at(root).children, std::vector<HierarchyNode>{copy_of_face()});

    StyleOverrideMap overrides;
    overrides.insert(face, {.fill = ComponentValueOverride<WireFill>{WireFill{.color = red}}, .opacity = 0.25f});
    edit(SetStyleOverrides{placed, overrides});
    edit(UpdateDefinition{button, "Button", content_of(coloured(Color{0, 1, 0, 1}, {30, 40}))});

    const Entity& copy = project.entities.at(copy_of_face());
    EXPECT_EQ(copy.transform.position, (Position{30, 40}));
    EXPECT_EQ(copy.shape()->fill->color, red);
    EXPECT_EQ(copy.transform.opacity, 0.25f);

    // Evaluation synchronises too: a direct edit of the copy gives way to the definition and the overrides.
    Project drifted = project;
    Entity& moved = drifted.entities.at(copy_of_face());
    moved.transform.position = {1, 1};
    moved.shape()->fill->color = blue;
    const Project evaluated = evaluate_project_at(drifted, 0);
    const Entity& shown = evaluated.entities.at(copy_of_face());
    EXPECT_EQ(shown.transform.position, (Position{30, 40}));
    EXPECT_EQ(shown.shape()->fill->color, red);

    edit(SetStyleOverrides{placed, {}});
    EXPECT_EQ(project.entities.at(copy_of_face()).shape()->fill->color, (Color{0, 1, 0, 1}));
}

TEST_F(Components, RefusesInOrder) {
    using Kind = ComponentError::Kind;
    EXPECT_EQ(describe(refusal(CreateDefinition{button, " \t", content_of(coloured(blue))})),
              "component name must not be empty");
    edit(CreateDefinition{button, " Button ", content_of(coloured(blue))});
    EXPECT_EQ(project.components->at(button).name, " Button ");
    EXPECT_EQ(refusal(CreateDefinition{button, "again", content_of(coloured(blue))}).kind, Kind::DefinitionExists);
    EXPECT_EQ(refusal(Instantiate{.instance = placed, .component = id_of<ComponentID>(8), .root_group = root}).kind,
              Kind::DefinitionMissing);
}

TEST_F(Components, GuardsTheTopologyOfLinkedDefinitions) {
    using Kind = ComponentError::Kind;
    edit(CreateDefinition{button, "Button", content_of(coloured(blue))});
    edit(Instantiate{.instance = placed, .component = button, .root_group = root, .name = "copy"});
    EXPECT_EQ(refusal(RemoveDefinition{button}).kind, Kind::DefinitionHasInstances);

    DocumentFragment grown = content_of(coloured(blue));
    grown.entities.insert(id_of<EntityID>(9), rectangle(1, 1));
    grown.roots.push_back(id_of<EntityID>(9));
    EXPECT_EQ(refusal(UpdateDefinition{button, "Button", grown}).kind, Kind::TopologyChanged);

    StyleOverrideMap too_opaque;
    too_opaque.insert(face, {.opacity = 1.5f});
    EXPECT_EQ(refusal(SetStyleOverrides{placed, too_opaque}).kind, Kind::InvalidStyleOverride);
    StyleOverrideMap on_the_copy;
    on_the_copy.insert(copy_of_face(), {.opacity = 0.5f});
    EXPECT_EQ(refusal(SetStyleOverrides{placed, on_the_copy}).kind, Kind::InvalidStyleOverride);
    EXPECT_EQ(
        refusal(Instantiate{.instance = id_of<ComponentInstanceID>(7), .component = button, .root_group = root}).kind,
        Kind::InvalidPlacement);

    const EntityID copy = copy_of_face();
    edit(Detach{placed});
    edit(RemoveDefinition{button});
    EXPECT_TRUE(project.component_instances->empty());
    EXPECT_EQ(project.groups.at(root).children, std::vector<HierarchyNode>{copy}) << "the copy stays as content";
}

TEST_F(Components, ChecksInstancesOfAProject) {
    edit(CreateDefinition{button, "Button", content_of(coloured(blue))});
    edit(Instantiate{.instance = placed, .component = button, .root_group = root, .name = "copy"});
    EXPECT_TRUE(validate_project_components(project));
    project.groups.at(root).children.push_back(face);
    project.entities.insert(face, rectangle(1, 1));
    EXPECT_EQ(describe(validate_project_components(project).error()),
              "component instance 00000000-0000-4000-8000-000000000002 does not exist");
}

} // namespace
} // namespace corvane::document
