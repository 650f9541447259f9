#include "corvane_base/fnv.hpp"
#include "corvane_document/format/document_file.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::SizeIs;

class ThreeDProperties : public EditorTest {
protected:
    ThreeDProperties() : project_id(add_project({{0, 0}, {800, 600}})) {
        text_id = app.environment.ids.next<EntityID>();
        apply_history_command(
            app, history::Apply{EditProject{project_id, AddEntity{text_id, new_text_entity({.content = "Solid"})}}});
        app.selection = {editor_core::LayerItem{project_id, text_id}};
    }

    intent::SetEntity3dProperties turn_on(Entity3d state = {.extrusion_depth = 40}) {
        return {p(), intent::reference_string(text_id), true, state};
    }
    intent::SetEntity3dProperties turn_off() { return {p(), intent::reference_string(text_id), false, {}}; }
    std::string p() const { return intent::reference_string(project_id); }
    const Project& board() { return project(project_id); }

    ProjectID project_id;
    EntityID text_id;
};

TEST_F(ThreeDProperties, TurningOnSwitchesTheCameraInTheSameStep) {
    frame({turn_on()});
    EXPECT_TRUE(board().camera_3d.enabled);
    EXPECT_EQ(board().camera_3d.target, (Vector3{400, 300, 0}));
    EXPECT_EQ(board().entities_3d.at(text_id).extrusion_depth, 40);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::Undo{}});
    EXPECT_FALSE(board().camera_3d.enabled);
    EXPECT_FALSE(board().entities_3d.contains(text_id));
}

TEST_F(ThreeDProperties, TheGeometryAndTexturesStayWithTheEntity) {
    Project sphere = board();
    sphere.camera_3d.enabled = true;
    sphere.camera_3d.position = {1, 1, 900};
    const EntityID ball = add_rectangle(project_id);
    sphere.entities.insert(ball, project(project_id).entities.at(ball));
    sphere.hierarchy.push_back(ball);
    sphere.entities_3d.insert(ball, Entity3d{.geometry = SphereGeometry3d{}});
    apply_history_command(app, history::Apply{ReplaceProject{project_id, sphere}});
    app.selection = {editor_core::LayerItem{project_id, ball}};
    const FrameCommands commands = commands_of(
        {intent::SetEntity3dProperties{p(),
                                       intent::reference_string(ball),
                                       true,
                                       {.geometry = PlaneGeometry3d{}, .extrusion_depth = 50, .bevel_width = 2}}});
    ASSERT_THAT(commands, SizeIs(1));
    ASSERT_TRUE(std::holds_alternative<history::Record>(commands[0])) << "the camera is on already";
    frame({intent::SetEntity3dProperties{p(),
                                         intent::reference_string(ball),
                                         true,
                                         {.geometry = PlaneGeometry3d{}, .extrusion_depth = 50, .bevel_width = 2}}});
    const Entity3d& state = board().entities_3d.at(ball);
    EXPECT_TRUE(std::holds_alternative<SphereGeometry3d>(state.geometry));
    EXPECT_EQ(state.extrusion_depth, 50);
    EXPECT_EQ(state.bevel_width, 0) << "only extrusions have bevels";
    EXPECT_TRUE(
        commands_of({intent::SetEntity3dProperties{p(), intent::reference_string(ball), true, {.bevel_segments = 9}}})
            .empty());
}

TEST_F(ThreeDProperties, TurningOffDropsTheTracksThatNeedTheState) {
    frame({turn_on()});
    EXPECT_THAT(commands_of({turn_off()}), testing::ElementsAre(testing::VariantWith<history::Record>(testing::_)));
    AnimationClip clip{.name = "Spin", .target = text_id};
    clip.tracks.push_back({app.environment.ids.next<TrackID>(),
                           PropertyKind::RotationY,
                           TrackBlend::Replace,
                           {{app.environment.ids.next<KeyframeID>(), 0, 0.0f}}});
    clip.tracks.push_back({app.environment.ids.next<TrackID>(),
                           PropertyKind::Opacity,
                           TrackBlend::Replace,
                           {{app.environment.ids.next<KeyframeID>(), 0, 1.0f}}});
    apply_history_command(app,
                          history::Apply{EditProject{project_id, AddClip{app.environment.ids.next<ClipID>(), clip}}});
    const std::size_t steps = app.document.history.undo.size();
    frame({turn_off()});
    EXPECT_FALSE(board().entities_3d.contains(text_id));
    const AnimationClip& kept = board().timeline->clips.values().front();
    ASSERT_THAT(kept.tracks, SizeIs(1));
    EXPECT_EQ(kept.tracks[0].property, AnimatedProperty(PropertyKind::Opacity));
    EXPECT_THAT(app.document.history.undo, SizeIs(steps + 1));
    const auto text = write_document_file_json({.scene = app.scene()});
    ASSERT_TRUE(text);
    EXPECT_TRUE(decode_document_file(*text));
    frame({intent::Undo{}});
    EXPECT_THAT(board().timeline->clips.values().front().tracks, SizeIs(2));
    EXPECT_TRUE(board().entities_3d.contains(text_id));
}

TEST_F(ThreeDProperties, CameraAndRenderSettingsNeedTheCameraSelected) {
    const Camera3d camera{.enabled = true, .position = {0, 0, 800}, .target = {1, 1, 0}};
    const intent::SetCamera3dProperties set{p(), camera};
    EXPECT_TRUE(commands_of({set}).empty());
    app.spatial_selection = editor_core::SelectedLight{project_id, LightID{{1, 1}}};
    EXPECT_TRUE(commands_of({set}).empty());
    app.spatial_selection = editor_core::SelectedCamera{project_id};
    for (const Camera3d& refused :
         {Camera3d{.near = 0}, Camera3d{.far = 1'000'001}, Camera3d{.field_of_view_degrees = 180},
          Camera3d{.position = {1, 2, 3}, .target = {1, 2, 3}}})
        EXPECT_TRUE(commands_of({intent::SetCamera3dProperties{p(), refused}}).empty());
    frame({set});
    EXPECT_EQ(board().camera_3d, camera);

    Project lit = board();
    const SharedBytes bytes(Bytes{1, 2, 3, 4});
    lit.textures_3d.push_back({fnv1a(bytes.span()), TextureImageFormat::RadianceHdr, bytes});
    lit.render_settings_3d.environment_texture = lit.textures_3d[0].id;
    apply_history_command(app, history::Apply{ReplaceProject{project_id, lit}});
    RenderSettings3d settings;
    settings.exposure_stops = 1.5f;
    frame({intent::SetRenderSettings3d{p(), settings}});
    EXPECT_EQ(board().render_settings_3d.exposure_stops, 1.5f);
    EXPECT_EQ(board().render_settings_3d.environment_texture, lit.textures_3d[0].id)
        << "the project's own environment stays";
}

TEST_F(ThreeDProperties, LightsAreEditedAndRemovedByReference) {
    frame({intent::AddLight3d{p(), LightKind3d::Point}});
    const LightID light = board().lights_3d.keys().front();
    const std::string l = intent::reference_string(light);
    Light3d edited = board().lights_3d.at(light);
    edited.intensity = 20;
    frame({intent::SetLight3dProperties{p(), l, edited}});
    EXPECT_EQ(board().lights_3d.at(light).intensity, 20);
    app.spatial_selection = editor_core::SelectedLight{project_id, light};
    frame({intent::RemoveLight3d{p(), l}});
    EXPECT_TRUE(board().lights_3d.empty());
    EXPECT_EQ(app.spatial_selection, editor_core::SpatialSelection{});
}

} // namespace
} // namespace corvane::editor::test
