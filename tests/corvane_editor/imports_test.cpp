#include "corvane_base/fnv.hpp"
#include "corvane_editor/operations/imports.hpp"
#include "corvane_editor/operations/imports_3d.hpp"
#include "corvane_intent/playback.hpp"
#include "editor_fixture.hpp"

#include <functional>
#include <numbers>

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

ImportedImage image_of(std::uint32_t width, std::uint32_t height, std::string name = "Photo") {
    return {std::move(name), SharedBytes(Bytes{1, 2, 3}), width, height, ImageFormat::Png};
}

ImportedMedia media_of(MediaKind kind, double seconds, std::uint8_t payload,
                       std::vector<std::pair<float, float>> waveform = {{0, 1}}) {
    MediaMetadata metadata{
        .kind = kind, .name = "Clip", .duration_seconds = seconds, .container = "mp4", .codec = "h264"};
    if (kind == MediaKind::Audio) {
        metadata.audio = AudioStreamMetadata{48000, 2};
    } else {
        metadata.dimensions = PixelDimensions{320, 180};
    }
    auto asset = validate_media_asset(SharedBytes(Bytes{payload, payload, 1}), metadata);
    EXPECT_TRUE(asset);
    ImportedMedia media{"Clip", *asset, std::move(waveform), std::nullopt};
    if (kind != MediaKind::Audio)
        media.poster = MediaPoster{ImageFormat::Png, SharedBytes(Bytes{payload, 4}), 320, 180};
    return media;
}

class Imports : public EditorTest {
protected:
    Imports() : project_id(add_project({{0, 0}, {1000, 1000}})) {}

    const Entity& selected_entity() {
        const auto layer = std::get<editor_core::LayerItem>(editor_core::primary_item(app.selection));
        return project(layer.project).entities.at(*layer.node.entity());
    }

    ProjectID project_id;
};

TEST_F(Imports, ImagesFitAndCentreWithoutGrowing) {
    ASSERT_TRUE(add_imported_image(app, image_of(4000, 2000)));
    EXPECT_EQ(selected_entity().image()->display_size, (Size{1000, 500}));
    EXPECT_EQ(selected_entity().transform.position, (Position{0, 250}));
    EXPECT_EQ(selected_entity().name, "Photo");
    ASSERT_TRUE(add_imported_image(app, image_of(100, 50)));
    EXPECT_EQ(selected_entity().image()->display_size, (Size{100, 50}));
    app.selection = {project_id};
    EXPECT_TRUE(add_imported_image(app, image_of(16384, 1)));
    EXPECT_FALSE(add_imported_image(app, image_of(16385, 10)));
    EXPECT_FALSE(add_imported_image(app, image_of(0, 10)));
    EXPECT_FALSE(add_imported_image(app, image_of(10, 10, "   ")));
    enter_animate_mode();
    EXPECT_FALSE(add_imported_image(app, image_of(10, 10)));
    EXPECT_THAT(app.document.history.undo, SizeIs(3));
}

// A new picture shows at its own aspect, as large as the old one's box holds and centred in it, however the layer is
// turned and scaled; a video's poster, which follows its media, and animate mode refuse.
TEST_F(Imports, AReplacedPictureKeepsItsShapeInsideTheOldBox) {
    ASSERT_TRUE(add_imported_image(app, image_of(300, 200)));
    const EntityID picture = *std::get<editor_core::LayerItem>(editor_core::primary_item(app.selection)).node.entity();
    const Transform upright = project(project_id).entities.at(picture).transform;
    ASSERT_EQ(upright.position, (Position{350, 400}));
    Transform turned = upright;
    turned.rotation = std::numbers::pi_v<float> / 2;
    turned.scale = 2;
    const struct {
        const char* what;
        Transform transform;
        std::uint32_t width, height;
        Size shown;
        Position position;
    } cases[] = {
        {"a portrait in a landscape box", upright, 200, 300, {400.0f / 3, 200}, {350 + 250.0f / 3, 400}},
        {"the same, turned a quarter and doubled", turned, 200, 300, {400.0f / 3, 200}, {350, 400 + 500.0f / 3}},
        {"a wide strip", upright, 600, 100, {300, 50}, {350, 475}},
        {"a smaller picture of the box's shape fills it", upright, 30, 20, {300, 200}, {350, 400}},
    };
    for (const auto& test : cases) {
        Project placed = project(project_id);
        Entity& entity = placed.entities.at(picture);
        entity.transform = test.transform;
        entity.image()->display_size = {300, 200};
        apply_history_command(app, history::Apply{ReplaceProject{project_id, placed}});
        ASSERT_TRUE(replace_image_asset(app, project_id, picture, image_of(test.width, test.height))) << test.what;
        const Entity& replaced = project(project_id).entities.at(picture);
        EXPECT_EQ(replaced.image()->intrinsic_size, (Size{float(test.width), float(test.height)})) << test.what;
        EXPECT_NEAR(replaced.image()->display_size.width, test.shown.width, 1e-3) << test.what;
        EXPECT_NEAR(replaced.image()->display_size.height, test.shown.height, 1e-3) << test.what;
        EXPECT_NEAR(replaced.transform.position.x, test.position.x, 1e-3) << test.what;
        EXPECT_NEAR(replaced.transform.position.y, test.position.y, 1e-3) << test.what;
        EXPECT_EQ(replaced.transform.rotation, test.transform.rotation) << test.what;
    }
    EXPECT_FALSE(replace_image_asset(app, project_id, picture, image_of(0, 90)));

    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 2, 1)));
    const EntityID poster = *project(project_id).media_tracks.values().front().entity;
    EXPECT_FALSE(replace_image_asset(app, project_id, poster, image_of(30, 90)));
    enter_animate_mode();
    EXPECT_FALSE(replace_image_asset(app, project_id, picture, image_of(60, 90)));
}

TEST_F(Imports, VideoBringsItsPosterAndAudioSelectsTheProject) {
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 8, 1)));
    EXPECT_EQ(selected_entity().name, "Clip");
    const MediaTrack& video = project(project_id).media_tracks.values().front();
    EXPECT_TRUE(video.entity);
    EXPECT_EQ(video.playback.trim_end_seconds, 8);
    EXPECT_EQ(project(project_id).timeline->settings.duration_seconds, 8);
    EXPECT_TRUE(app.waveform_cache.contains(video.asset));
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Audio, 2, 2)));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(project_id)));
    ImportedMedia no_poster = media_of(MediaKind::Video, 1, 3);
    no_poster.poster.reset();
    EXPECT_FALSE(add_imported_media(app, no_poster));
    EXPECT_THAT(project(project_id).media_tracks, SizeIs(2));
}

// One file under two names is one asset that both tracks play; the same bytes as another kind cannot be both.
TEST_F(Imports, MediaWhoseBytesTheProjectHoldsSharesTheirAsset) {
    const auto renamed = [](ImportedMedia media, std::string name) {
        media.name = name;
        media.asset.metadata.name = name;
        media.asset.metadata.provenance = {name + ".mp4", "/home/" + name + ".mp4", "desktop"};
        return media;
    };
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 8, 1)));
    ASSERT_TRUE(add_imported_media(app, renamed(media_of(MediaKind::Video, 8, 1), "Clip copy")));
    EXPECT_EQ(selected_entity().name, "Clip copy");
    EXPECT_THAT(project(project_id).media, SizeIs(1));
    EXPECT_EQ(project(project_id).media.front().metadata.name, "Clip") << "the project keeps the asset it holds";
    ASSERT_THAT(project(project_id).media_tracks, SizeIs(2));
    for (const MediaTrack& track : project(project_id).media_tracks.values())
        EXPECT_EQ(track.asset, project(project_id).media.front().id);

    const MediaTrackID first = project(project_id).media_tracks.keys().front();
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 3, 2)));
    EXPECT_TRUE(replace_media_asset(app, project_id, first, renamed(media_of(MediaKind::Video, 3, 2), "Other")));
    EXPECT_THAT(project(project_id).media, SizeIs(2)) << "the first asset is still played by its copy";

    EXPECT_EQ(add_imported_media(app, media_of(MediaKind::Audio, 8, 1)).error().reason,
              MediaRefusal::Reason::HeldAsOtherKind);
    enter_animate_mode();
    EXPECT_EQ(add_imported_media(app, media_of(MediaKind::Video, 8, 5)).error().reason,
              MediaRefusal::Reason::NotInEditMode);
    EXPECT_THAT(project(project_id).media_tracks, SizeIs(3));
}

TEST_F(Imports, MediaLongerThanATimelineCanBeIsPlayedAsFarAsItsEnd) {
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Audio, 36000, 1)));
    const MediaTrack& sound = project(project_id).media_tracks.values().front();
    EXPECT_EQ(sound.playback.trim_end_seconds, intent::max_timeline_seconds);
    EXPECT_EQ(project(project_id).timeline->settings.duration_seconds, intent::max_timeline_seconds);
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 2, 2)));
    EXPECT_EQ(project(project_id).timeline->settings.duration_seconds, intent::max_timeline_seconds);
}

TEST_F(Imports, ReplacedMediaKeepsTheTrimmedLengthWhereItCan) {
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Video, 10, 1)));
    const MediaTrackID track = project(project_id).media_tracks.keys().front();
    Project trimmed = project(project_id);
    trimmed.media_tracks.at(track).playback.trim_start_seconds = 2;
    trimmed.media_tracks.at(track).playback.trim_end_seconds = 6;
    apply_history_command(app, history::Apply{ReplaceProject{project_id, trimmed}});

    EXPECT_FALSE(replace_media_asset(app, project_id, track, media_of(MediaKind::Audio, 3, 5)))
        << "a track that shows pictures takes pictures";
    ASSERT_TRUE(replace_media_asset(app, project_id, track, media_of(MediaKind::Video, 3, 2)));
    const MediaPlayback& three = project(project_id).media_tracks.at(track).playback;
    EXPECT_EQ(three.trim_start_seconds, 2);
    EXPECT_EQ(three.trim_end_seconds, 3);
    EXPECT_THAT(project(project_id).media, SizeIs(1)) << "the old media goes with its last track";
    ASSERT_TRUE(replace_media_asset(app, project_id, track, media_of(MediaKind::Video, 1, 3)));
    const MediaPlayback& one = project(project_id).media_tracks.at(track).playback;
    EXPECT_DOUBLE_EQ(one.trim_start_seconds, 0.999);
    EXPECT_DOUBLE_EQ(one.trim_end_seconds, 1);
    const Entity& poster = project(project_id).entities.at(*project(project_id).media_tracks.at(track).entity);
    EXPECT_EQ(poster.image()->bytes, SharedBytes(Bytes{3, 4}));
    const std::size_t steps = app.document.history.undo.size();
    EXPECT_TRUE(replace_media_asset(app, project_id, track, media_of(MediaKind::Video, 1, 3)))
        << "choosing the media already in place is no failure";
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "and it records nothing";
    ImportedMedia portrait = media_of(MediaKind::Video, 1, 4);
    portrait.poster->width = 180;
    portrait.poster->height = 320;
    ASSERT_TRUE(replace_media_asset(app, project_id, track, std::move(portrait)));
    const Entity& shown = project(project_id).entities.at(*project(project_id).media_tracks.at(track).entity);
    EXPECT_EQ(shown.image()->display_size, (Size{101.25f, 180})) << "a portrait video inside the landscape box";
    EXPECT_EQ(shown.transform.position, (Position{340 + 109.375f, 410}));
}

TEST_F(Imports, ReplacingMediaKeepsAWaveformThatAnotherTrackShows) {
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Audio, 4, 1)));
    const ProjectID other = add_project({{2000, 0}, {2400, 400}});
    ASSERT_TRUE(add_imported_media(app, media_of(MediaKind::Audio, 4, 1)));
    const ContentID shared = project(other).media.front().id;
    ASSERT_TRUE(replace_media_asset(app, project_id, project(project_id).media_tracks.keys().front(),
                                    media_of(MediaKind::Audio, 4, 9)));
    EXPECT_TRUE(app.waveform_cache.contains(shared)) << "the other project still plays it";
    ASSERT_TRUE(
        replace_media_asset(app, other, project(other).media_tracks.keys().front(), media_of(MediaKind::Audio, 4, 9)));
    EXPECT_FALSE(app.waveform_cache.contains(shared));
}

TEST_F(Imports, AFontIsAddedOnceAndRestylesTheSelectedText) {
    const EntityID text = app.environment.ids.next<EntityID>();
    apply_history_command(app, history::Apply{EditProject{project_id, AddEntity{text, new_text_entity({})}}});
    app.selection = {editor_core::LayerItem{project_id, text}};
    const SharedBytes bytes(Bytes{0, 1, 0, 0, 5});
    const FontAsset font{fnv1a(bytes.span()), "Inter", 700, FontStyle::Italic, bytes};
    ASSERT_TRUE(apply_imported_font(app, font));
    EXPECT_THAT(project(project_id).fonts, SizeIs(1));
    const TextStyle& style = project(project_id).entities.at(text).text()->style;
    EXPECT_EQ(style.font_family, "Inter");
    EXPECT_EQ(style.font_weight, 700);
    Project plain = project(project_id);
    plain.entities.at(text).text()->style = {};
    apply_history_command(app, history::Apply{ReplaceProject{project_id, plain}});
    ASSERT_TRUE(apply_imported_font(app, font));
    EXPECT_THAT(project(project_id).fonts, SizeIs(1));
    EXPECT_EQ(project(project_id).entities.at(text).text()->style.font_family, "Inter");
    EXPECT_FALSE(add_project_font(app, ProjectID{{4, 4}}, std::nullopt, font));
}

// Whatever an import puts into the selected project asks the canvas to bring that project into view, which it does
// only when the view shows too little of it; a font that a download brings later leaves the view to the user.
TEST_F(Imports, WhatIsImportedBringsItsProjectIntoView) {
    const ProjectID other = add_project({{2000, 0}, {3000, 1000}});
    const SharedBytes bytes(Bytes{0, 1, 0, 0, 5});
    const FontAsset font{fnv1a(bytes.span()), "Inter", 700, FontStyle::Italic, bytes};
    const std::pair<const char*, std::function<bool()>> imports[] = {
        {"image", [&] { return add_imported_image(app, image_of(40, 30)); }},
        {"video", [&] { return add_imported_media(app, media_of(MediaKind::Video, 2, 1)).has_value(); }},
        {"sound", [&] { return add_imported_media(app, media_of(MediaKind::Audio, 2, 2)).has_value(); }},
        {"font", [&] { return apply_imported_font(app, font); }},
    };
    for (const auto& [what, import] : imports) {
        app.selection = {other};
        app.canvas.view.fit_requested = false;
        ASSERT_TRUE(import()) << what;
        EXPECT_TRUE(app.canvas.view.fit_requested && app.canvas.view.fit_only_out_of_view) << what;
        EXPECT_EQ(app.canvas.view.fit_project, other) << what;
    }
    app.canvas.view.fit_requested = false;
    ASSERT_TRUE(add_project_font(app, project_id, std::nullopt, font));
    EXPECT_FALSE(app.canvas.view.fit_requested);
}

TEST_F(Imports, DrawingsArePlacedRightOfTheBoardWithTheirReport) {
    ImportedProject drawing{new_project("Logo", {{-50, -50}, {150, 50}}), {.source_name = "logo.svg"}};
    app.import_report = ImportReport{.generation = UINT64_MAX};
    ASSERT_TRUE(insert_imported_fragment(app, drawing));
    const ProjectID placed = std::get<ProjectID>(editor_core::primary_item(app.selection));
    EXPECT_EQ(project(placed).frame, (Frame{{1080, 0}, {1280, 100}}));
    EXPECT_EQ(app.scene().projects.keys().back(), placed);
    EXPECT_EQ(app.import_report->generation, 1u);
    EXPECT_EQ(app.import_report->source_name, "logo.svg");
    drawing.project.name = " ";
    EXPECT_FALSE(insert_imported_fragment(app, drawing));
    enter_animate_mode();
    drawing.project.name = "Logo";
    EXPECT_FALSE(insert_imported_fragment(app, drawing));

    app = EditorApplication{};
    ASSERT_TRUE(insert_imported_fragment(app, drawing));
    EXPECT_EQ(app.scene().projects.values().front().frame.min, (Position{0, 0}));
}

TEST_F(Imports, AGeneratedProjectIsConfirmedOnceItsInsertionWasApplied) {
    const ProjectID generated = app.environment.ids.next<ProjectID>();
    app.generation.awaited = AwaitedGeneratedProject{generated, 7};
    frame({});
    EXPECT_EQ(app.generation.status.state, "failed");
    EXPECT_EQ(app.generation.status.diagnostics.at(0).code, "insert_failed");
    EXPECT_FALSE(app.generation.awaited);

    app.generation = {};
    app.generation.awaited = AwaitedGeneratedProject{generated, 7};
    begin_editor_frame(app);
    apply_frame_commands(
        app, {history::RecordSeparate{InsertProject{new_project("Made", {{0, 0}, {10, 10}}), generated, 9}}});
    EXPECT_EQ(app.generation.status.state, "finished");
    EXPECT_EQ(app.generation.status.message, "Created an editable project with 7 layers");
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(generated)));
    frame({});
    EXPECT_EQ(app.generation.status.state, "finished") << "nothing awaited, nothing reported";

    // One layer is counted in the singular.
    const ProjectID single = app.environment.ids.next<ProjectID>();
    app.generation = {};
    app.generation.awaited = AwaitedGeneratedProject{single, 1};
    begin_editor_frame(app);
    apply_frame_commands(app,
                         {history::RecordSeparate{InsertProject{new_project("One", {{0, 0}, {10, 10}}), single, 10}}});
    EXPECT_EQ(app.generation.status.message, "Created an editable project with 1 layer");
}

WireMesh mesh_of(std::vector<std::vector<Vector3>> parts, std::string name = "Robot") {
    std::vector<MeshPrimitive3d> primitives;
    for (const auto& points : parts) {
        MeshPrimitive3d primitive;
        for (const Vector3& point : points) primitive.vertices.push_back({point, {0, 0, 1}});
        for (std::uint32_t i = 0; i < points.size(); ++i) primitive.indices.push_back(i);
        primitives.push_back(std::move(primitive));
    }
    return {compute_mesh_content_id(name, primitives), name, primitives};
}

TEST_F(Imports, AModelIsScaledToTheFrameAndSwitchesTheCameraOnce) {
    EXPECT_EQ(model_half_extents(*mesh_of({{{-2, 0, 0}, {2, 1, 0.5f}, {0, -1, -0.5f}}}).primitives),
              (Vector3{2, 1, 0.5f}));
    const ProjectID wide = add_project({{0, 0}, {1920, 1080}});
    const std::vector<Vector3> triangle = {{-2, 0, 0}, {2, 1, 0.5f}, {0, -1, -0.5f}};
    ASSERT_TRUE(add_imported_model_3d(app, {"Robot", mesh_of({triangle, triangle, triangle})}));
    EXPECT_EQ(selected_entity().name, "Robot 3");
    EXPECT_TRUE(selected_entity().shape()->fill) << "a shape without paint is not drawn in 3D";
    EXPECT_FLOAT_EQ(selected_entity().transform.scale, 189);
    EXPECT_EQ(selected_entity().transform.position, (Position{960, 540}));
    const Camera3d camera = project(wide).camera_3d;
    EXPECT_TRUE(camera.enabled);
    EXPECT_EQ(camera.target, (Vector3{960, 540, 0}));
    ASSERT_TRUE(add_imported_model_3d(app, {"Dot", mesh_of({{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, "Dot")}));
    EXPECT_EQ(selected_entity().name, "Dot");
    EXPECT_FLOAT_EQ(selected_entity().transform.scale, 1080 * 0.35f / 0.0001f);
    EXPECT_EQ(project(wide).camera_3d, camera) << "the first import placed the camera";
    EXPECT_FALSE(add_imported_model_3d(app, {"Empty", WireMesh{}}));
}

TEST_F(Imports, TexturesGoIntoNamedSlotsOfSolidsAndTheEnvironment) {
    const EntityID flat = add_rectangle(project_id);
    const EntityID solid = add_rectangle(project_id);
    Project with_3d = project(project_id);
    with_3d.entities_3d.insert(solid, Entity3d{.extrusion_depth = 5});
    apply_history_command(app, history::Apply{ReplaceProject{project_id, with_3d}});
    const SharedBytes bytes(Bytes{5, 5, 5});
    const WireTexture texture{fnv1a(bytes.span()), TextureImageFormat::Png, bytes};
    EXPECT_FALSE(assign_material_texture(app, project_id, solid, "albedo", texture));
    EXPECT_FALSE(assign_material_texture(app, project_id, flat, "normal", texture));
    ASSERT_TRUE(assign_material_texture(app, project_id, solid, "normal", texture));
    EXPECT_EQ(project(project_id).entities_3d.at(solid).material.normal_texture, texture.id);
    ASSERT_TRUE(assign_environment_map(app, project_id, texture));
    EXPECT_EQ(project(project_id).render_settings_3d.environment_texture, texture.id);
    EXPECT_THAT(project(project_id).textures_3d, SizeIs(1));
    EXPECT_FALSE(assign_environment_map(app, project_id, {texture.id + 1, TextureImageFormat::Png, bytes}));
}

} // namespace
} // namespace corvane::editor::test
