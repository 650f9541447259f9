#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/handlers/new_objects.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using intent::Primitive;
using intent::Primitive3d;
using testing::SizeIs;

class NewObjects : public EditorTest {
protected:
    /// The entity that the last frame added to the project.
    const Entity& newest(ProjectID id) { return project(id).entities.at(*project(id).hierarchy.back().entity()); }
    EntityID newest_id(ProjectID id) { return *project(id).hierarchy.back().entity(); }
};

TEST_F(NewObjects, DefaultsFollowTheFrame) {
    EXPECT_EQ(default_2d_size({1920, 1080}), (Size{220, 180}));
    EXPECT_EQ(default_3d_size({1920, 1080}), (Size{200, 180}));
    EXPECT_EQ(default_2d_size({100, 100}), (Size{48, 40}));
    EXPECT_EQ(default_3d_size({100, 100}), (Size{64, 64}));
}

TEST_F(NewObjects, ARectangleIsCentredInAFullHdFrame) {
    const ProjectID id = add_project({{100, 50}, {2020, 1130}});
    frame({intent::AddPrimitive{Primitive::Rectangle}});
    const Entity& rectangle = newest(id);
    EXPECT_EQ(rectangle.name, "Rectangle");
    EXPECT_EQ(rectangle.transform.position, (Position{850, 450})) << "the frame's corner is not added";
    EXPECT_EQ(rectangle.shape()->geometry, ShapeGeometry(RectangleGeometry{{220, 180}, 8}));
    EXPECT_EQ(rectangle.shape()->fill, (WireFill{default_object_blue, SolidPaint{}}));
    EXPECT_FALSE(rectangle.shape()->stroke);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
}

TEST_F(NewObjects, EachPrimitiveHasItsShape) {
    const ProjectID id = add_project({{0, 0}, {1920, 1080}});
    frame({intent::AddPrimitive{Primitive::Star}});
    EXPECT_EQ(newest(id).transform.position, (Position{870, 450})) << "the star's square is centred";
    EXPECT_EQ(std::get<StarGeometry>(newest(id).shape()->geometry), (StarGeometry{{90, 90}, 90, 40.5f, 5, -90}));
    frame({intent::AddPrimitive{Primitive::Line}});
    EXPECT_EQ(newest(id).transform.position, (Position{850, 540}));
    EXPECT_FALSE(newest(id).shape()->fill);
    EXPECT_EQ(newest(id).shape()->stroke->width, 3);
    frame({intent::AddPrimitive{Primitive::Arc}});
    EXPECT_EQ(std::get<ArcGeometry>(newest(id).shape()->geometry),
              (ArcGeometry{{110, 90}, {110, 90}, -90, 270, 0.55f}));
}

// The panels name a new object in the interface's language; without a name it takes the program's own.
TEST_F(NewObjects, ANewObjectTakesTheNameItIsGiven) {
    const ProjectID id = add_project();
    const std::string reference = intent::reference_string(id);
    frame({intent::AddPrimitive{Primitive::Text, "Texto"}});
    EXPECT_EQ(newest(id).name, "Texto");
    EXPECT_EQ(newest(id).text()->content, "Text") << "the content is the user's to write";
    frame({intent::Add3dPrimitive{Primitive3d::Star, reference, "Stern"}});
    EXPECT_EQ(newest(id).name, "Stern");
    frame({intent::Add3dPrimitive{Primitive3d::Sphere, reference}});
    EXPECT_EQ(newest(id).name, "Ellipse");
    frame({intent::AddLight3d{reference, LightKind3d::Point, "Lumière ponctuelle"}});
    EXPECT_EQ(project(id).lights_3d.values().back().name, "Lumière ponctuelle");
}

TEST_F(NewObjects, ASmallTextKeepsThePositionOfTheSmallerBox) {
    const ProjectID id = add_project({{0, 0}, {100, 100}});
    frame({intent::AddPrimitive{Primitive::Text}});
    const Entity& text = newest(id);
    EXPECT_EQ(text.text()->content, "Text");
    EXPECT_EQ(text.text()->display_size, (Size{160, 60}));
    EXPECT_EQ(text.transform.position, (Position{26, 30}));
}

TEST_F(NewObjects, WithoutAProjectSelectedTheLastOneIsUsed) {
    const ProjectID first = add_project();
    const ProjectID last = add_project({{500, 0}, {900, 200}});
    const MarkID mark = app.environment.ids.next<MarkID>();
    apply_history_command(app, history::Apply{AddMark{mark, "M", {0, 0}}});
    for (const editor_core::Selection& selection :
         {editor_core::Selection{}, editor_core::Selection{mark}, editor_core::Selection{first}}) {
        app.selection = selection;
        frame({intent::AddPrimitive{Primitive::Ellipse}});
    }
    EXPECT_THAT(project(last).entities, SizeIs(2));
    EXPECT_THAT(project(first).entities, SizeIs(1));
    app = EditorApplication{};
    EXPECT_TRUE(commands_of({intent::AddPrimitive{Primitive::Ellipse}}).empty());
}

TEST_F(NewObjects, ACubeSwitchesTheCameraOnAndCanBeDeleted) {
    const ProjectID id = add_project({{0, 0}, {1920, 1080}});
    frame({intent::Add3dPrimitive{Primitive3d::Cube}});
    const EntityID cube = newest_id(id);
    EXPECT_EQ(newest(id).transform.position, (Position{870, 450}));
    EXPECT_EQ(newest(id).shape()->geometry, ShapeGeometry(RectangleGeometry{{180, 180}, 2}));
    const Entity3d& state = project(id).entities_3d.at(cube);
    EXPECT_EQ(state.extrusion_depth, 180);
    EXPECT_EQ(state.material.roughness, 0.55f);
    const Camera3d& camera = project(id).camera_3d;
    EXPECT_TRUE(camera.enabled);
    EXPECT_EQ(camera.target, (Vector3{960, 540, 0}));
    EXPECT_FLOAT_EQ(camera.position.z, 540 / 0.41421357f);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));

    app.selection = {editor_core::LayerItem{id, cube}};
    frame({intent::DeleteSelection{}});
    EXPECT_FALSE(project(id).entities.contains(cube));
    EXPECT_FALSE(project(id).entities_3d.contains(cube));
    const auto text = write_document_file_json({.scene = app.scene()});
    ASSERT_TRUE(text);
    const auto read = decode_document_file(*text);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->scene, app.scene());
}

TEST_F(NewObjects, ThreeDPrimitivesTakeTheirKindsProportions) {
    const ProjectID id = add_project({{0, 0}, {1920, 1080}});
    Project moved_camera = project(id);
    moved_camera.camera_3d = {.enabled = true, .position = {1, 2, 300}};
    apply_history_command(app, history::Apply{ReplaceProject{id, moved_camera}});
    const std::string reference = intent::reference_string(id);
    app.selection.clear();
    frame({intent::Add3dPrimitive{Primitive3d::Plane, reference}});
    EXPECT_TRUE(std::holds_alternative<PlaneGeometry3d>(project(id).entities_3d.at(newest_id(id)).geometry));
    EXPECT_EQ(newest(id).transform.position, (Position{860, 450}));
    frame({intent::Add3dPrimitive{Primitive3d::Text, reference}});
    EXPECT_EQ(newest(id).text()->content, "3D Text");
    EXPECT_EQ(newest(id).text()->style.fill, default_object_blue);
    EXPECT_EQ(project(id).entities_3d.at(newest_id(id)).extrusion_depth, 32);
    EXPECT_EQ(project(id).camera_3d, moved_camera.camera_3d) << "an enabled camera stays where it is";
    EXPECT_TRUE(commands_of({intent::Add3dPrimitive{Primitive3d::Cube, "project:missing"}}).empty());
}

TEST_F(NewObjects, AProjectHoldsAtMostSixtyFourLights) {
    const ProjectID id = add_project();
    const std::string reference = intent::reference_string(id);
    frame({intent::AddLight3d{reference, LightKind3d::Ambient}});
    const Light3d& ambient = project(id).lights_3d.values().front();
    EXPECT_EQ(ambient.name, "Ambient light");
    EXPECT_EQ(ambient.intensity, 0.35f);
    EXPECT_EQ(ambient.position, (Vector3{200, 100, 500}));
    for (int i = 1; i < 63; ++i) frame({intent::AddLight3d{reference, LightKind3d::Spot}});
    EXPECT_THAT(project(id).lights_3d, SizeIs(63));
    frame({intent::AddLight3d{reference, LightKind3d::Spot}});
    EXPECT_THAT(project(id).lights_3d, SizeIs(64));
    EXPECT_TRUE(commands_of({intent::AddLight3d{reference, LightKind3d::Spot}}).empty());
}

} // namespace
} // namespace corvane::editor::test
