#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_editor/operations/export_status.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class DocumentLifecycle : public EditorTest {};

TEST_F(DocumentLifecycle, ANewDocumentIsUnsavedSelectedAndWithoutHistory) {
    const ProjectID old = add_project();
    frame({intent::SetProjectName{intent::reference_string(old), "Old"}});
    app.file.document_path = "/tmp/old.lumenfold";
    app.hub.visible = true;
    app.pending_clip_paste = PendingClipPaste{old};
    app.playback.clocks[old].time = 3;
    EXPECT_TRUE(create_new_document(app, "  Intro", 640, 360));
    ASSERT_THAT(app.scene().projects, SizeIs(1));
    const ProjectID id = app.scene().projects.keys().front();
    EXPECT_EQ(project(id).name, "  Intro") << "kept as given";
    EXPECT_EQ(project(id).frame, (Frame{{0, 0}, {640, 360}}));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(id)));
    EXPECT_THAT(app.document.history.undo, IsEmpty());
    EXPECT_TRUE(document_has_unsaved_changes(app));
    EXPECT_FALSE(app.file.document_path);
    EXPECT_FALSE(app.hub.visible);
    EXPECT_FALSE(app.pending_clip_paste);
    EXPECT_TRUE(app.playback.clocks.empty());
}

TEST_F(DocumentLifecycle, RefusedDocumentsChangeNothing) {
    const ProjectID kept = add_project();
    for (const auto& [name, width] : std::vector<std::pair<std::string, float>>{{"   ", 100},
                                                                                {std::string(1025, 'n'), 100},
                                                                                {"Wide", 16385},
                                                                                {"Thin", 0.5f},
                                                                                {"Nan", NAN},
                                                                                {"Infinite", INFINITY}})
        EXPECT_FALSE(create_new_document(app, name, width, 100)) << name.substr(0, 10);
    EXPECT_TRUE(app.scene().projects.contains(kept));
    EXPECT_FALSE(new_document_from_template(app, "missing"));
    EXPECT_TRUE(app.scene().projects.contains(kept));
    EXPECT_TRUE(create_new_document(app, std::string(1024, 'n'), 16384, 1));
}

TEST_F(DocumentLifecycle, ATemplateIsCopiedUnderAFreshId) {
    app.showcase_projects.push_back({"card", new_project("Card", {{0, 0}, {300, 200}})});
    EXPECT_TRUE(new_document_from_template(app, "card"));
    EXPECT_EQ(app.scene().projects.values().front().name, "Card");
    EXPECT_TRUE(document_has_unsaved_changes(app));
}

TEST_F(DocumentLifecycle, ARestoredDocumentIsUnsavedUntilSaved) {
    Scene recovered;
    recovered.projects.insert(ProjectID{{1, 2}}, new_project("Recovered", {{0, 0}, {10, 10}}));
    app.selection = {ProjectID{{9, 9}}};
    restore_recovered_document(app, std::nullopt, recovered);
    EXPECT_EQ(app.scene(), app.file.saved_scene());
    EXPECT_TRUE(document_has_unsaved_changes(app));
    EXPECT_THAT(app.selection, IsEmpty());
    app.file.force_dirty = false;
    EXPECT_FALSE(document_has_unsaved_changes(app));
}

TEST_F(DocumentLifecycle, AnOpenedDocumentIsSavedAtItsPathAndDropsWhatTheLastOneWasDoing) {
    const ProjectID old = add_project();
    frame({intent::SetProjectName{intent::reference_string(old), "Old"}});
    app.file.force_dirty = true;
    app.hub = {.visible = true, .can_return = true};
    app.pending_clip_paste = PendingClipPaste{old};
    app.preset_drag = TextInterpolationDrag{};
    app.playback.clocks[old].time = 3;
    Scene opened;
    opened.projects.insert(ProjectID{{1, 2}}, new_project("Opened", {{0, 0}, {10, 10}}));
    install_opened_document(app, opened, "/tmp/opened.lumenfold");
    EXPECT_EQ(app.scene(), opened);
    EXPECT_EQ(app.file.document_path, std::filesystem::path("/tmp/opened.lumenfold"));
    EXPECT_FALSE(document_has_unsaved_changes(app));
    EXPECT_THAT(app.document.history.undo, IsEmpty());
    EXPECT_THAT(app.selection, IsEmpty());
    EXPECT_FALSE(app.hub.visible);
    EXPECT_FALSE(app.hub.can_return);
    EXPECT_FALSE(app.pending_clip_paste);
    EXPECT_FALSE(app.preset_drag);
    EXPECT_TRUE(app.playback.clocks.empty());
}

TEST_F(DocumentLifecycle, TheDirtyTestComparesByIdAndFollowsEveryChange) {
    const ProjectID a = add_project();
    const ProjectID b = add_project({{500, 0}, {900, 200}});
    app.file.set_saved_scene(app.scene());
    EXPECT_FALSE(document_has_unsaved_changes(app));
    apply_history_command(app, history::RecordSeparate{MoveProjectToIndex{b, 0}});
    EXPECT_FALSE(document_has_unsaved_changes(app)) << "the order of projects does not count";
    apply_history_command(app, history::RecordSeparate{RenameProject{a, "Renamed"}});
    EXPECT_TRUE(document_has_unsaved_changes(app));
    apply_history_command(app, history::Undo{});
    EXPECT_FALSE(document_has_unsaved_changes(app));
    apply_history_command(app, history::RecordSeparate{AddMark{MarkID{{3, 3}}, "M", {1, 1}}});
    EXPECT_TRUE(document_has_unsaved_changes(app));
    app.file.set_saved_scene(app.scene());
    EXPECT_FALSE(document_has_unsaved_changes(app));
    apply_history_command(app, history::RecordSeparate{MoveMark{MarkID{{3, 3}}, {2, 1}}});
    EXPECT_TRUE(document_has_unsaved_changes(app));
}

TEST_F(DocumentLifecycle, TheRecentListKeepsTwelve) {
    std::vector<ProjectPreview> previews(20);
    for (std::size_t i = 0; i < previews.size(); ++i) previews[i].id = std::to_string(i);
    set_recent_documents(app, previews);
    ASSERT_THAT(app.recent_documents, SizeIs(12));
    EXPECT_EQ(app.recent_documents.front().id, "0");
    EXPECT_EQ(app.recent_documents.back().id, "11");
}

TEST_F(DocumentLifecycle, OnlyAValidPresetLibraryIsInstalled) {
    document::PropertyTrack track{.property = document::PropertyKind::Opacity, .keyframes = {{.value = 1.0f}}};
    motion_presets::MotionPreset preset{.id = {1, 1}, .name = "Rise", .clips = {{.name = "Rise", .tracks = {track}}}};
    const motion_presets::NamedEasingPattern soft{"Soft", {document::LinearEasing{}}};
    install_motion_preset_library(app, {.presets = {preset}, .easings = {soft}});
    ASSERT_THAT(app.motion_presets, ElementsAre(preset));
    EXPECT_THAT(app.saved_easings, ElementsAre(soft));

    motion_presets::MotionPreset other = preset;
    other.name = "Other";
    install_motion_preset_library(app, {.presets = {other, other}});
    EXPECT_THAT(app.motion_presets, ElementsAre(preset));
    EXPECT_THAT(app.saved_easings, ElementsAre(soft));
}

TEST_F(DocumentLifecycle, ExportStatusKeepsWhatTheNextStepDoesNotReplace) {
    app.export_status.warnings = {"old"};
    app.export_status.destination = "/tmp/old.mp4";
    const ExportTarget target{document::ProjectID{Uuid{1, 2}}, true};
    set_export_starting(app, intent::ExportFormat::WebM, target);
    EXPECT_EQ(app.export_status.state, ExportState::Running);
    EXPECT_EQ(app.export_status.format, "webm");
    EXPECT_EQ(app.export_status.stage, "starting");
    EXPECT_THAT(app.export_status.warnings, IsEmpty());
    EXPECT_EQ(app.export_status.destination, "");
    set_export_failed(app, "worker_disconnected", "The export worker stopped without a result.");
    EXPECT_EQ(app.export_status.format, "webm");
    EXPECT_EQ(app.export_status.stage, "failed");
    set_export_cancelled(app);
    EXPECT_EQ(app.export_status.state, ExportState::Cancelled);
    EXPECT_EQ(app.export_status.diagnostic_code, "worker_disconnected");
    EXPECT_EQ(app.export_status.message, "Export cancelled");
    EXPECT_EQ(app.export_status.target, target);
}

// A request refused before it started is a status of its own target, without the last job's file or warnings.
TEST_F(DocumentLifecycle, ARefusedExportReplacesTheLastOutcome) {
    app.export_status = {.state = ExportState::Finished,
                         .destination = "/tmp/old.json",
                         .warnings = {"old"},
                         .target = ExportTarget{document::ProjectID{Uuid{1, 2}}}};
    const ExportTarget other{document::ProjectID{Uuid{3, 4}}};
    set_export_refused(app, intent::ExportFormat::Png, other, "missing_project", "gone");
    EXPECT_EQ(app.export_status, (ExportStatus{.state = ExportState::Failed,
                                               .format = "png",
                                               .stage = "failed",
                                               .diagnostic_code = "missing_project",
                                               .message = "gone",
                                               .target = other}));
}

} // namespace
} // namespace corvane::editor::test
