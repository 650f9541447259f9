#include "corvane_editor/references/references.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

TEST(References, AcceptTheStandardFormsAfterAnExactPrefix) {
    const std::string hyphenated = "0123abcd-0000-4000-8000-00000000beef";
    const ProjectID id = *ProjectID::parse(hyphenated);
    for (const std::string& text :
         {"project:" + hyphenated, std::string("project:0123ABCD-0000-4000-8000-00000000BEEF"),
          std::string("project:0123abcd00004000800000000000beef"), "project:{" + hyphenated + "}",
          "project:urn:uuid:" + hyphenated}) {
        EXPECT_EQ(parse_project_reference(text), id) << text;
    }
    for (const std::string& text : {"Project:" + hyphenated, std::string("project:"), "entity:" + hyphenated}) {
        EXPECT_EQ(parse_project_reference(text), std::nullopt) << text;
    }
    EXPECT_TRUE(parse_component_reference(hyphenated));
    EXPECT_FALSE(parse_component_instance_reference("component_instance:" + hyphenated));
}

class Targets : public EditorTest {
protected:
    Targets() : board(add_project()) {
        Project project = this->project(board);
        for (const GroupID group : {first_group, second_group}) {
            project.groups.insert(group, Group{.name = "Group"});
            project.hierarchy.push_back(group);
        }
        project.groups.at(first_group).masks.push_back(GroupMask{.id = mask, .geometry = RectangleGeometry{{10, 10}}});
        Entity path = new_shape_entity({PathGeometry{{PathSubpath{{{{0, 0}}, {{5, 5}}}, false}}}});
        project.entities.insert(path_entity, path);
        project.entities.insert(rectangle, new_shape_entity({RectangleGeometry{{10, 10}}}));
        project.hierarchy.insert(project.hierarchy.end(), {path_entity, rectangle});
        apply_history_command(app, history::Apply{ReplaceProject{board, project}});
    }

    std::string ref(auto id) const { return intent::reference_string(id); }

    ProjectID board;
    static constexpr GroupID first_group{{2, 1}}, second_group{{2, 2}};
    static constexpr MaskID mask{{3, 1}};
    static constexpr EntityID path_entity{{4, 1}}, rectangle{{4, 2}};
};

TEST_F(Targets, AMaskResolvesOnlyOnItsOwnGroup) {
    ASSERT_EQ(project(board).groups.size(), 2u);
    const auto found = resolve_group_mask(app, ref(board), ref(first_group), ref(mask));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->group, first_group);
    EXPECT_FALSE(resolve_group_mask(app, ref(board), ref(second_group), ref(mask)));
    EXPECT_FALSE(resolve_group_mask(app, ref(board), ref(first_group), ref(MaskID{{3, 9}})));
}

TEST_F(Targets, AMorphStartsFromOneSelectedPath) {
    app.selection = {editor_core::LayerItem{board, path_entity}};
    const auto source = path_morph_source(app, app.scene());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->path.subpaths.size(), 1u);
    app.selection = {editor_core::LayerItem{board, rectangle}};
    EXPECT_FALSE(path_morph_source(app, app.scene()));
    app.selection = {editor_core::LayerItem{board, rectangle}, editor_core::LayerItem{board, path_entity}};
    EXPECT_FALSE(path_morph_source(app, app.scene()));
}

TEST_F(Targets, TracksMustSuitTheirTarget) {
    const auto track = [](AnimatedProperty property) { return PropertyTrack{.property = property}; };
    const Project& project = this->project(board);
    const std::vector<PropertyTrack> opacity{track(PropertyKind::Opacity)};
    const std::vector<PropertyTrack> metal{track(PropertyKind::MaterialMetallic)};
    const std::vector<PropertyTrack> masked{track(MaskProperty{mask, MaskParameter::Opacity})};
    EXPECT_TRUE(clip_target_accepts_tracks(project, rectangle, {}));
    EXPECT_TRUE(clip_target_accepts_tracks(project, rectangle, opacity));
    EXPECT_FALSE(clip_target_accepts_tracks(project, rectangle, metal));
    EXPECT_FALSE(clip_target_accepts_tracks(project, rectangle, masked));
    EXPECT_TRUE(clip_target_accepts_tracks(project, first_group, masked));
    EXPECT_FALSE(clip_target_accepts_tracks(project, second_group, masked));
    EXPECT_TRUE(clip_target_accepts_tracks(project, path_entity, std::vector{track(PropertyKind::PathGeometry)}));
    EXPECT_FALSE(clip_target_accepts_tracks(project, rectangle, std::vector{track(PropertyKind::TextContent)}));
}

} // namespace
} // namespace corvane::editor::test
