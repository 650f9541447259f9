#include "corvane_editor/handlers/project_intents.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ProjectIntents : public EditorTest {
protected:
    std::vector<Frame> frames() const {
        std::vector<Frame> frames;
        for (const Project& project : app.scene().projects.values()) frames.push_back(project.frame);
        return frames;
    }
};

TEST_F(ProjectIntents, NewProjectsGoRightOfTheRightmostOne) {
    frame({intent::CreateProject{}});
    add_project({{0, 50}, {500, 150}});
    add_project({{100, 300}, {500, 400}});
    app.selection.clear();
    frame({intent::CreateProject{}, intent::CreateProjectWithSize{"Square", 100, 100}});
    const std::vector<Frame> all = frames();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], (Frame{{0, 0}, {420, 260}}));
    EXPECT_EQ(all[3], (Frame{{580, 300}, {1000, 560}})) << "equal edges: the later project wins";
    EXPECT_EQ(all[4], (Frame{{1080, 300}, {1180, 400}})) << "placed after the one made earlier in the frame";
    EXPECT_THAT(app.selection, IsEmpty()) << "new projects are not selected";
    EXPECT_EQ(app.document.history.undo.size(), 3u);
}

// A project linked after the first while a drawing's project already lies where it would go moves on past it, and
// past whatever lies beyond, but not past what only comes near or lies above or below.
TEST_F(ProjectIntents, ANewProjectMovesRightPastTheFramesInItsWay) {
    add_project({{0, 0}, {400, 200}});
    add_project({{480, 0}, {880, 200}}, "drawing");
    add_project({{900, 150}, {1000, 250}}, "low");
    add_project({{1500, 0}, {1600, 100}}, "far");
    add_project({{2000, 200}, {2400, 400}}, "below");
    struct Case {
        Position wanted;
        Size size;
        Position placed;
    };
    for (const auto& [wanted, size, placed] : {
             Case{{480, 0}, {400, 200}, {1080, 0}},     // over the drawing, then touching the low one
             Case{{480, 0}, {400, 100}, {960, 0}},      // shorter, it clears the low one's top
             Case{{480, 300}, {400, 200}, {480, 300}},  // below every frame but the last
             Case{{1620, 0}, {380, 200}, {1620, 0}},    // between two frames, touching neither
             Case{{1700, 100}, {400, 200}, {2480, 100}} // over the frame below
         }) {
        EXPECT_EQ(free_project_corner(app.scene(), wanted, size), placed) << wanted.x << ", " << wanted.y;
    }
}

TEST_F(ProjectIntents, ProjectsNeedAValidNameAndSize) {
    for (const auto& [name, width] : {std::pair{std::string("   "), 10.0f}, std::pair{std::string(1025, 'n'), 10.0f},
                                      std::pair{std::string("Fine"), 0.5f}, std::pair{std::string("Fine"), 16385.0f},
                                      std::pair{std::string("Fine"), NAN}}) {
        frame({intent::CreateProjectWithSize{name, width, 100}});
    }
    EXPECT_TRUE(app.scene().projects.empty());
    frame({intent::CreateProjectWithSize{" " + std::string(1023, 'n'), 16384, 1}});
    ASSERT_EQ(app.scene().projects.size(), 1u);
    EXPECT_EQ(app.scene().projects.values().front().name.front(), ' ') << "stored as sent";
}

TEST_F(ProjectIntents, MarksAreAddedAtTheOrigin) {
    frame({intent::CreateMark{}});
    ASSERT_EQ(app.scene().marks.size(), 1u);
    EXPECT_EQ(app.scene().marks.values().front(), (Mark{"Mark", {0, 0}, default_mark_size}));
}

TEST_F(ProjectIntents, ProjectEditsNeedTheProjectToBePrimary) {
    const ProjectID id = add_project();
    const ProjectID other = add_project({{500, 0}, {600, 100}});
    frame({intent::SetProjectName{intent::reference_string(id), "Renamed"}});
    EXPECT_EQ(project(id).name, "Board");
    app.selection = {other, id};
    frame({intent::SetProjectName{intent::reference_string(id), "Renamed"}});
    EXPECT_EQ(project(id).name, "Renamed");
}

TEST_F(ProjectIntents, ANameSentTwiceInAFrameIsOneCommand) {
    const ProjectID id = add_project();
    const intent::SetProjectName rename{intent::reference_string(id), "Once"};
    EXPECT_EQ(commands_of({rename, rename}).size(), 1u);
    EXPECT_THAT(commands_of({intent::SetProjectName{intent::reference_string(id), "Board"}}), IsEmpty());
}

TEST_F(ProjectIntents, SizeEditsOfOneFrameKeepEachOther) {
    const ProjectID id = add_project({{10, 20}, {410, 220}});
    const std::string reference = intent::reference_string(id);
    frame({intent::SetProjectSize{reference, 800, 200}, intent::SetProjectSize{reference, 400, 600}});
    EXPECT_EQ(project(id).frame, (Frame{{10, 20}, {810, 620}}));
    EXPECT_THAT(commands_of({intent::SetProjectSize{reference, 800, 600}}), IsEmpty());
    EXPECT_THAT(commands_of({intent::SetProjectSize{reference, 0, 600}}), IsEmpty());
}

TEST_F(ProjectIntents, BackgroundsAreSolidOrLaidAcrossTheProject) {
    const ProjectID id = add_project({{0, 0}, {400, 200}});
    const std::string reference = intent::reference_string(id);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    frame({intent::SetProjectBackground{reference, intent::BackgroundKind::LinearGradient, red, blue, 0}});
    const auto* gradient = std::get_if<LinearGradient>(&project(id).background_paint);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->start, (Position{0, 100}));
    EXPECT_EQ(gradient->end, (Position{400, 100}));

    frame({intent::SetProjectBackground{reference, intent::BackgroundKind::Solid, red, blue, 0}});
    EXPECT_EQ(project(id).background_color, red);
    EXPECT_TRUE(std::holds_alternative<SolidPaint>(project(id).background_paint));
    EXPECT_THAT(commands_of({intent::SetProjectBackground{reference, intent::BackgroundKind::Solid, red, blue, 90}}),
                IsEmpty());
    EXPECT_THAT(commands_of({intent::SetProjectBackground{
                                 reference, intent::BackgroundKind::Solid, {INFINITY, 0, 0, 1}, blue, 0},
                             intent::SetProjectBackground{reference, intent::BackgroundKind::Solid, blue, blue, 361}}),
                IsEmpty());
}

TEST_F(ProjectIntents, SelectingReplacesTheSelectionAndLeavesThePreviews) {
    const ProjectID id = add_project();
    const EntityID entity = add_rectangle(id);
    app.playback.composition_preview = CompositionPreview{{id}};
    app.spatial_selection = editor_core::SelectedCamera{id};
    frame({intent::SelectEntity{intent::reference_string(id), intent::reference_string(entity)}});
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(editor_core::LayerItem{id, entity})));
    EXPECT_FALSE(app.playback.composition_preview);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(app.spatial_selection));

    frame({intent::SelectEntity{intent::reference_string(id), intent::reference_string(EntityID{{9, 9}})},
           intent::SelectProject{"Project:" + id.to_string()}});
    EXPECT_EQ(app.selection.size(), 1u) << "unknown entity and misspelt prefix are dropped";
    frame({intent::SelectProject{"project:" + id.to_string()}});
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(id)));
}

TEST_F(ProjectIntents, TheCameraAndLightsArePickedInTheSpatialView) {
    const ProjectID id = add_project();
    const ProjectID other = add_project({{500, 0}, {600, 100}});
    const LightID light{{7, 7}};
    Project lit = project(id);
    lit.lights_3d.insert(light, Light3d{});
    apply_history_command(app, history::Apply{ReplaceProject{id, lit}});
    app.selection.clear();
    const std::string reference = intent::reference_string(id);
    frame({intent::SelectCamera3d{reference}, intent::SelectLight3d{reference, intent::reference_string(light)}});
    EXPECT_THAT(app.selection, IsEmpty()) << "outside the spatial view";

    app.canvas.spatial_view = editor_canvas::SpatialView{other, {}};
    frame({intent::SelectCamera3d{reference}});
    EXPECT_THAT(app.selection, IsEmpty()) << "the view shows another project";

    app.canvas.spatial_view = editor_canvas::SpatialView{id, {}};
    frame({intent::SelectCamera3d{reference}});
    EXPECT_EQ(app.spatial_selection, editor_core::SpatialSelection(editor_core::SelectedCamera{id}));
    frame({intent::SelectLight3d{reference, intent::reference_string(light)}});
    EXPECT_EQ(app.spatial_selection, editor_core::SpatialSelection(editor_core::SelectedLight{id, light}));
    EXPECT_EQ(app.canvas.selected_marker->marker, editor_canvas::SpatialMarker(light));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(id)));
}

} // namespace
} // namespace corvane::editor::test
