#include "corvane/app/app_startup.hpp"
#include "corvane/frame/script_input.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "shell_fixture.hpp"

namespace corvane::shell {
namespace {

using document::ProjectID;

class ScriptInput : public ::testing::Test {
protected:
    void SetUp() override {
        app.editor.document.scene = test::rich_scene();
        first = app.editor.scene().projects.entry_at(0).first;
        second = app.editor.scene().projects.entry_at(1).first;
    }
    document::Project& project(ProjectID id) { return *app.editor.document.scene.projects.find(id); }
    void set_playhead(ProjectID id, double seconds) { app.editor.playback.clocks[id].time = seconds; }

    corvane::test::ScratchFolder home;
    App app = build_app_state(std::nullopt, std::nullopt, test::folders_in(home));
    ProjectID first;
    ProjectID second;
};

TEST_F(ScriptInput, AnimateModeShowsEachProjectAtItsPlayheadMovedBackToItsFrame) {
    const ui::UiRect screen{0, 0, 800, 600};
    EXPECT_EQ(&ScriptFrameInput(app, screen, 1).scene(), &app.editor.scene()) << "edit mode shows the document";

    app.editor.settings.mode = editor_core::EditorMode::Animate;
    project(first).timeline.edit().settings.frames_per_second = 24;
    project(second).timeline.edit().settings.frames_per_second = 0;
    set_playhead(first, 1.03);
    set_playhead(second, 1.5);
    const ScriptFrameInput input(app, screen, 1);
    ASSERT_NE(input.evaluated_scene(), nullptr);
    const document::Scene& shown = input.scene();
    ASSERT_EQ(shown.projects.size(), app.editor.scene().projects.size());
    EXPECT_EQ(shown.projects.entry_at(0).first, first) << "document order";
    EXPECT_EQ(*shown.projects.find(first), document::evaluate_project_at(project(first), 1.0));
    EXPECT_NE(*shown.projects.find(first), document::evaluate_project_at(project(first), 1.03));
    // A rate of 0 counts as one frame a second.
    EXPECT_EQ(*shown.projects.find(second), document::evaluate_project_at(project(second), 1.0));
    EXPECT_EQ(shown.marks, app.editor.scene().marks);
}

// The canvas's tiles take the scripts' evaluation only while it is what evaluating the document would give them.
TEST_F(ScriptInput, AnEvaluatedProjectIsHandedOnOnlyForItsTimeAndTheSceneItCameFrom) {
    const ui::UiRect screen{0, 0, 800, 600};
    project(first).timeline.edit().settings.frames_per_second = 24;
    set_playhead(first, 1.03);
    EXPECT_EQ(ScriptFrameInput(app, screen, 1).evaluated_project(app, first, 1.0), nullptr) << "edit mode";

    app.editor.settings.mode = editor_core::EditorMode::Animate;
    const ScriptFrameInput input(app, screen, 1);
    const document::Project* shown = input.evaluated_project(app, first, 1.0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, document::evaluate_project_at(project(first), 1.0));
    EXPECT_EQ(input.evaluated_project(app, first, 1.03), nullptr) << "a playhead moved within the frame";
    EXPECT_EQ(input.evaluated_project(app, ProjectID{Uuid{9, 9}}, 1.0), nullptr);

    editor::apply_history_command(app.editor, history::Apply{document::MoveProjectToEnd{first}});
    EXPECT_EQ(input.evaluated_project(app, first, 1.0), nullptr) << "the frame's commands changed the scene";
}

TEST_F(ScriptInput, TheTimelineFollowsTheCompositionElseThePrimarySelection) {
    EXPECT_FALSE(timeline_snapshot_input(app.editor).project);

    app.editor.selection = {first};
    set_playhead(first, 2.5);
    app.editor.playback.clocks[first].rate = 2;
    app.editor.playback.clocks[first].playing = true;
    const auto edit = timeline_snapshot_input(app.editor);
    EXPECT_EQ(edit.project, first);
    EXPECT_EQ(edit.time, 0) << "edit mode shows the start";
    EXPECT_FALSE(edit.playing);
    EXPECT_EQ(edit.rate, 2);

    app.editor.settings.mode = editor_core::EditorMode::Animate;
    const auto animate = timeline_snapshot_input(app.editor);
    EXPECT_EQ(animate.time, 2.5);
    EXPECT_TRUE(animate.playing);
    EXPECT_FALSE(animate.composition_root);

    app.editor.playback.composition_preview = editor::CompositionPreview{{second, first}, 1.25, false};
    const auto composition = timeline_snapshot_input(app.editor);
    EXPECT_EQ(composition.composition_root, second);
    EXPECT_EQ(composition.time, 1.25);
    EXPECT_EQ(composition.rate, 1);

    app.editor.selection = {editor_core::SelectionItem{document::MarkID{}}};
    app.editor.playback.composition_preview.reset();
    EXPECT_FALSE(timeline_snapshot_input(app.editor).project) << "a mark has no timeline";
}

/// The user's preset library as start-up reads it.
class MotionPresetStartUp : public ::testing::Test {
protected:
    std::filesystem::path library_path() const { return home / ".local/share/lumenfold/motion-presets.json"; }
    void write_library(std::string_view text) const {
        home.write(library_path().lexically_relative(home.path()), text);
    }
    App start() const { return build_app_state(std::nullopt, std::nullopt, test::folders_in(home)); }

    corvane::test::ScratchFolder home;
};

constexpr std::string_view spinning_preset = R"({"schema_version":1,"easings":[],"presets":[{
    "id":"6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","name":"Spin","description":"turns","tags":[],"favorite":true,
    "compatibility":"shape","clips":[{"name":"spin","phase":"custom","cohort_name":null,"anchor":"center",
      "motion_path":null,"start_offset_seconds":0.5,"duration_seconds":1.5,"repeat_period_seconds":null,
      "fill":{"before":false,"after":false},"repeat":{"count":"once","alternate":false},"tracks":[
        {"id":"1f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","property":"rotation","blend":"replace","keyframes":[
          {"id":"2f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","position":0.0,"value":{"scalar":0.0},"easing":"linear"},
          {"id":"3f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9","position":1.0,"value":{"scalar":7.0},"easing":"linear"}]}]}]}]})";

TEST_F(MotionPresetStartUp, InstallsTheLibrary) {
    write_library(spinning_preset);
    const App app = start();
    ASSERT_EQ(app.editor.motion_presets.size(), 1);
    EXPECT_EQ(app.editor.motion_presets[0].name, "Spin");
    EXPECT_TRUE(app.editor.motion_presets[0].favorite);
}

TEST_F(MotionPresetStartUp, AFileThatFailsIsReportedMovedAsideAndLeavesTheLibraryEmpty) {
    write_library(R"({"schema_version":2,"presets":[],"easings":[]})");
    testing::internal::CaptureStderr();
    const App app = start();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_THAT(reported, testing::StartsWith("motion preset library load failed: "));
    EXPECT_TRUE(app.editor.motion_presets.empty());
    EXPECT_FALSE(std::filesystem::exists(library_path()));
    EXPECT_TRUE(std::filesystem::exists(library_path().string() + ".unreadable"));
}

TEST_F(MotionPresetStartUp, NoFileMeansAnEmptyLibraryWithoutAWord) {
    testing::internal::CaptureStderr();
    const App app = start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(app.editor.motion_presets.empty());
}

} // namespace
} // namespace corvane::shell
