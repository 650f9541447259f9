#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using editor_core::EditorMode;
using editor_core::Tool;
using testing::ElementsAre;
using testing::VariantWith;
using namespace std::chrono_literals;

class Dispatch : public EditorTest {};

TEST_F(Dispatch, TheModeGateDropsIntentsOfTheOtherMode) {
    const ProjectID id = add_project();
    const EntityID entity = add_rectangle(id);
    enter_animate_mode();
    const std::uint64_t notices = app.authoring_notice.generation;
    frame({intent::SetProjectName{intent::reference_string(id), "Renamed"}, intent::AddPrimitive{}});
    EXPECT_EQ(project(id).name, "Board");
    EXPECT_EQ(app.authoring_notice.generation, notices) << "a gated intent sets no notice";

    frame({intent::SelectEntity{intent::reference_string(id), intent::reference_string(entity)}});
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(editor_core::LayerItem{id, entity})));
    EXPECT_THAT(commands_of({intent::Undo{}}), ElementsAre(VariantWith<history::Undo>(testing::_)));
}

TEST_F(Dispatch, ThePenNeedsEditModeAndTheOtherToolsDoNot) {
    enter_animate_mode();
    frame({intent::SetTool{Tool::Pen}});
    EXPECT_EQ(app.settings.tool, Tool::Cursor);
    frame({intent::SetTool{Tool::Hand}});
    EXPECT_EQ(app.settings.tool, Tool::Hand);
}

TEST_F(Dispatch, AModeSwitchGatesTheIntentsAfterItInTheSameFrame) {
    const ProjectID id = add_project();
    const EntityID entity = add_rectangle(id);
    app.selection = {editor_core::LayerItem{id, entity}};
    const auto clips = [&] { return project(id).timeline->clips.size(); };
    const intent::Intent fade_in = intent::ApplyAnimationPreset{editor_core::AnimationPreset::FadeIn};
    frame({fade_in, intent::SetEditorMode{.mode = EditorMode::Animate}});
    EXPECT_EQ(clips(), 0u) << "dropped by the gate before the switch";
    frame(
        {intent::SetEditorMode{.mode = EditorMode::Edit}, intent::SetEditorMode{.mode = EditorMode::Animate}, fade_in});
    EXPECT_EQ(clips(), 1u) << "passed the gate after the switch";
}

TEST_F(Dispatch, CreatingAProjectFromTheHubWorksInEitherMode) {
    add_project();
    enter_animate_mode();
    frame({intent::ShowProjectHub{}});
    ASSERT_EQ(app.settings.mode, EditorMode::Animate);
    frame({intent::CreateProject{}, intent::CreateProjectWithSize{"Wide", 1920, 1080}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::NewDocument{"Project", 420, 260}),
                                                  PlatformEffect(effect::NewDocument{"Wide", 1920, 1080})));
    frame({intent::HideProjectHub{}, intent::CreateProject{}});
    EXPECT_EQ(app.scene().projects.size(), 1u) << "without the hub, animate mode still gates it";
}

TEST_F(Dispatch, ModeSwitchesCommitOnce) {
    EXPECT_THAT(commands_of({intent::SetEditorMode{.mode = EditorMode::Animate},
                             intent::SetEditorMode{.mode = EditorMode::Edit}}),
                ElementsAre(VariantWith<history::Commit>(testing::_)));
    EXPECT_TRUE(commands_of({intent::SetEditorMode{.mode = EditorMode::Edit}}).empty());
}

TEST_F(Dispatch, EnteringAnimateModeRecordsTheGestureAndTakesTheCursor) {
    const ProjectID id = add_project();
    const EntityID entity = add_rectangle(id);
    Transform moved;
    moved.position = {30, 40};
    apply_history_command(app, history::Record{EditProject{id, SetEntityTransform{entity, moved}}});
    app.canvas.gesture = editor_canvas::EntityMove{id, entity};
    app.settings.tool = Tool::Hand;
    frame({intent::SetEditorMode{.mode = EditorMode::Animate}});
    EXPECT_FALSE(app.canvas.gesture);
    EXPECT_EQ(app.settings.tool, Tool::Cursor);
    EXPECT_EQ(project(id).entities.at(entity).transform, moved);
    ASSERT_EQ(app.document.history.undo.size(), 1u);

    app.playback.clocks[id].playing = true;
    app.preset_drag = TextInterpolationDrag{};
    frame({intent::SetEditorMode{.mode = EditorMode::Edit}});
    EXPECT_TRUE(app.playback.clocks.empty());
    EXPECT_FALSE(app.preset_drag);
}

TEST_F(Dispatch, SpatialSettingsChangeOnlyInTheSpatialView) {
    const ProjectID id = add_project();
    app.settings.tool = Tool::Hand;
    frame({intent::SetSpatialGizmoMode{editor_core::SpatialGizmoMode::Rotate}, intent::SetSpatialHelpersVisible{true}});
    EXPECT_EQ(app.settings.tool, Tool::Hand);
    EXPECT_EQ(app.canvas.spatial.gizmo_mode, editor_core::SpatialGizmoMode::Translate);
    EXPECT_FALSE(app.canvas.spatial.helpers_visible);

    app.canvas.spatial_view = editor_canvas::SpatialView{id, {}};
    app.canvas.text_edit = editor_canvas::CanvasTextEdit{id, EntityID{}, "a", "typed"};
    frame({intent::SetSpatialGizmoMode{editor_core::SpatialGizmoMode::Rotate}, intent::SetSpatialTransformSpace{true}});
    EXPECT_EQ(app.settings.tool, Tool::Cursor);
    EXPECT_EQ(app.canvas.spatial.gizmo_mode, editor_core::SpatialGizmoMode::Rotate);
    EXPECT_TRUE(app.canvas.spatial.local_space);
    EXPECT_FALSE(app.canvas.text_edit) << "discarded, not committed";
    EXPECT_TRUE(app.document.history.undo.empty());
}

TEST_F(Dispatch, TheHubOffersAWayBackOnlyToADocument) {
    show_project_hub(app);
    EXPECT_TRUE(app.hub.visible);
    EXPECT_FALSE(app.hub.can_return);
    frame({intent::HideProjectHub{}});
    EXPECT_FALSE(app.hub.visible);
    add_project();
    frame({intent::ShowProjectHub{}});
    EXPECT_TRUE(app.hub.can_return);
}

TEST_F(Dispatch, ThemeLanguageAndWindow) {
    frame({intent::ToggleTheme{}, intent::SetLanguage{editor_core::Language::French}, intent::StartWindowDrag{},
           intent::StartWindowDrag{}});
    EXPECT_EQ(app.settings.theme, editor_core::Theme::Light);
    EXPECT_EQ(app.settings.language, editor_core::Language::French);
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::StartWindowDrag{})));
}

TEST_F(Dispatch, PresetDragsStartInAnimateMode) {
    frame({intent::BeginTextInterpolationDrag{}});
    EXPECT_FALSE(app.preset_drag);
    enter_animate_mode();
    app.preset_drag_point = Position{1, 2};
    frame({intent::BeginAnimationPresetDrag{editor_core::AnimationPreset::Pop}});
    EXPECT_EQ(app.preset_drag, PresetDrag(editor_core::AnimationPreset::Pop));
    EXPECT_FALSE(app.preset_drag_point);
}

TEST_F(Dispatch, UndoAndRedoFollowTheFramesEdits) {
    const ProjectID id = add_project();
    const auto name = [&](std::string text) { return intent::SetProjectName{intent::reference_string(id), text}; };
    frame({name("One"), intent::CommitEdit{}, name("Two"), intent::Undo{}});
    EXPECT_EQ(project(id).name, "One");
    frame({intent::Redo{}});
    EXPECT_EQ(project(id).name, "Two");
}

TEST_F(Dispatch, EditsOfOneTargetMergeWhileTheyComeWithinTheInterval) {
    const ProjectID id = add_project();
    const auto name = [&](std::string text) { return intent::SetProjectName{intent::reference_string(id), text}; };
    for (const auto& [gap, steps] : {std::pair{2500ms, 1u}, std::pair{2700ms, 2u}}) {
        reset_history_for_document(app, app.scene());
        app.selection = {id};
        frame({name("First " + std::to_string(gap.count()))});
        for (auto waited = 0ms; waited < gap; waited += 100ms) {
            wait(100ms);
            frame({});
        }
        frame({name("Second " + std::to_string(gap.count())), intent::CommitEdit{}});
        EXPECT_EQ(app.document.history.undo.size(), steps) << gap.count() << " ms apart";
    }
}

TEST(SceneAnswerCache, ForgetsItsAnswerWhenEitherSceneChanges) {
    EditorApplication app;
    SceneAnswerCache& cache = app.unsaved_changes_cache;
    const auto revision = [&] { return app.document.scene_revision; };
    cache.store(revision(), app.file, true);
    EXPECT_EQ(cache.lookup(revision(), app.file), true);
    apply_history_command(app, history::RecordSeparate{AddMark{MarkID{{0, 1}}, "Mark", {}}});
    EXPECT_EQ(cache.lookup(revision(), app.file), std::nullopt);
    cache.store(revision(), app.file, false);
    app.file.set_saved_scene(app.scene());
    EXPECT_EQ(cache.lookup(revision(), app.file), std::nullopt);
    cache.store(revision(), app.file, false);
    app.file.force_dirty = true;
    EXPECT_EQ(cache.lookup(revision(), app.file), std::nullopt);
}

TEST(AuthoringNotice, EveryNoticeHasANewGeneration) {
    EditorApplication app;
    set_authoring_notice(app, "mask", "error", "Same");
    const std::uint64_t first = app.authoring_notice.generation;
    set_authoring_notice(app, "mask", "error", "Same");
    EXPECT_NE(app.authoring_notice.generation, first);
    app.authoring_notice.generation = UINT64_MAX;
    set_authoring_notice(app, "mask", "success", "Done");
    EXPECT_EQ(app.authoring_notice.generation, 1u);
}

TEST(FontCatalog, AMissingTargetFailsOnlyAnEmptyCatalogue) {
    EditorApplication app;
    app.font_catalog.downloading_id = "inter";
    set_font_catalog_target_missing(app);
    EXPECT_EQ(app.font_catalog.status, "failed");
    EXPECT_EQ(app.font_catalog.message, "Select a project in Edit mode before adding a font");
    EXPECT_TRUE(app.font_catalog.downloading_id.empty());
    app.font_catalog.fonts.push_back({.id = "inter", .family = "Inter", .weights = {400}});
    set_font_catalog_target_missing(app);
    EXPECT_EQ(app.font_catalog.status, "ready");
}

} // namespace
} // namespace corvane::editor::test
