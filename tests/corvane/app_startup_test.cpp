#include "corvane/app/showcase_loading.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/events/app_events.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/user_files/legacy_migration.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_showcase/document_table.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "shell_fixture.hpp"

#include <thread>

namespace corvane::shell {
namespace {

using test::ManualClock;

class StartUp : public ::testing::Test {
protected:
    App start(std::optional<std::filesystem::path> path = std::nullopt) {
        return build_app_state(std::nullopt, std::move(path), test::folders_in(home), clock.environment());
    }

    corvane::test::ScratchFolder home;
    ManualClock clock;
};

TEST_F(StartUp, AFirstStartSaysNothingAndOpensTheHubInTheDefaults) {
    ::testing::internal::CaptureStderr();
    App app = start("doc.lumenfold");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(app.editor.hub.visible);
    EXPECT_EQ(app.editor.settings.theme, editor_core::Theme::Dark);
    EXPECT_EQ(app.editor.settings.language, editor_core::Language::English);
    EXPECT_EQ(app.editor.settings.window_controls_inset, 0);
    EXPECT_EQ(app.scripts.last_error, std::nullopt);
    EXPECT_EQ(app.export_presets.size(), 17);
    EXPECT_EQ(app.export_presets.front().id, "social-full-hd");
    EXPECT_EQ(app.export_presets.back().fixed_duration_seconds, 10);
    EXPECT_EQ(app.start_path, "doc.lumenfold");
    EXPECT_EQ(app.next_autosave, app.started + autosave_interval);
    EXPECT_EQ(app.recovery_dir, home / ".local/state/lumenfold/recovery");
    EXPECT_NE(app.review.document_id, app.review.owner_id);
    EXPECT_EQ(window_title(app), "Lumenfold");
    // Nothing to migrate is recorded as done, and nothing else is written.
    EXPECT_TRUE(std::filesystem::exists(migration_mark_path(test::folders_in(home).current)));
    EXPECT_FALSE(std::filesystem::exists(home / ".config"));
}

TEST_F(StartUp, TakesTheSavedPreferencesAndTheEarlierReleasesFiles) {
    home.write(".config/corvane/preferences.conf", "version=1\ntheme=light\nlanguage=fr\n");
    App app = start();
    EXPECT_EQ(app.editor.settings.theme, editor_core::Theme::Light);
    EXPECT_EQ(app.editor.settings.language, editor_core::Language::French);
    EXPECT_EQ(app.saved_preferences, (Preferences{editor_core::Theme::Light, editor_core::Language::French}));
}

TEST_F(StartUp, AFailedMigrationIsReportedAndStartUpGoesOn) {
    home.write(".config/corvane/preferences.conf", "version=1\ntheme=light\nlanguage=de\n");
    home.write(".config/lumenfold", "a file in the way");
    ::testing::internal::CaptureStderr();
    App app = start();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                testing::StartsWith("legacy Lumenfold data migration failed: failed to create"));
    EXPECT_EQ(app.editor.settings.theme, editor_core::Theme::Dark);
}

TEST_F(StartUp, ChoosingAThemeOrLanguageWritesThePreferences) {
    App app = start();
    const auto path = home / ".config/lumenfold/preferences.conf";
    keep_preferences_current(app);
    EXPECT_FALSE(std::filesystem::exists(path));

    app.editor.settings.theme = editor_core::Theme::Light;
    app.editor.settings.language = editor_core::Language::French;
    keep_preferences_current(app);
    EXPECT_EQ(home.read(".config/lumenfold/preferences.conf"), "version=1\ntheme=light\nlanguage=fr\n");

    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "in the way");
    app.editor.settings.language = editor_core::Language::German;
    ::testing::internal::CaptureStderr();
    keep_preferences_current(app);
    keep_preferences_current(app);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(reported, testing::MatchesRegex("(preferences save failed: [^\n]*\n){2}"));
    EXPECT_EQ(app.saved_preferences.language, editor_core::Language::French);
}

TEST_F(StartUp, QuittingFinishesTheTextBeingTypedFirst) {
    App app = start();
    document::Scene scene = test::rich_scene();
    app.editor.file.set_saved_scene(scene);
    editor::reset_history_for_document(app.editor, scene);
    app.editor.hub.visible = false;
    for (const auto& [project_id, project] : scene.projects) {
        for (const auto& [entity_id, entity] : project.entities) {
            const auto* text = std::get_if<document::TextEntity>(&entity.kind);
            if (!text || app.editor.canvas.text_edit) continue;
            app.editor.canvas.text_edit = {project_id, entity_id, text->content, text->content + " typed"};
        }
    }
    ASSERT_TRUE(app.editor.canvas.text_edit);
    ASSERT_FALSE(document_has_unsaved_changes(app.editor));
    // Without a window there is nobody to ask, so the quit goes ahead, but the text has become part of the document.
    EXPECT_TRUE(confirm_quit(app));
    EXPECT_FALSE(app.editor.canvas.text_edit);
    EXPECT_TRUE(document_has_unsaved_changes(app.editor));
}

TEST(FontFamilies, AreSortedWithoutCaseAndWithoutCaseOnlyRepeats) {
    EXPECT_THAT(sorted_font_families({"roboto", " Arial ", "Zapf", "Roboto", "", "DejaVu Sans", "arial"}),
                testing::ElementsAre("Arial", "DejaVu Sans", "roboto", "Zapf"));
}

class Autosave : public StartUp {
protected:
    void edit(App& app) {
        document::Scene scene = test::rich_scene();
        scene.projects.begin()->second.name = "edited";
        editor::reset_history_for_document(app.editor, std::move(scene));
    }
    std::filesystem::path snapshot(const App& app) const {
        return project_store::recovery_snapshot_path(app.recovery_dir, app.store.recovery_lock->key());
    }
};

TEST_F(Autosave, WritesTheDirtyDocumentEveryTenSecondsAndRemovesItOnceClean) {
    App app = start();
    ASSERT_TRUE(app.store.recovery_lock);
    EXPECT_EQ(snapshot(app).filename(), "active-document.lumenfold-recovery");
    edit(app);
    ASSERT_TRUE(document_has_unsaved_changes(app.editor));
    keep_autosave_current(app);
    EXPECT_FALSE(std::filesystem::exists(snapshot(app)));

    clock.advance(autosave_interval);
    keep_autosave_current(app);
    finish_autosave(app);
    auto restored = project_store::load_recovery_snapshot(app.recovery_dir, app.store.recovery_lock->key());
    ASSERT_TRUE(restored) << project_store::describe(restored.error());
    EXPECT_EQ(restored->scene, app.editor.scene());

    app.editor.file.set_saved_scene(app.editor.scene());
    keep_autosave_current(app);
    EXPECT_FALSE(std::filesystem::exists(snapshot(app)));
}

TEST_F(Autosave, WritesOnlyWhatIsNotOnDiskYet) {
    App app = start();
    edit(app);
    clock.advance(autosave_interval);
    keep_autosave_current(app);
    finish_autosave(app);
    ASSERT_TRUE(std::filesystem::remove(snapshot(app)));

    clock.advance(autosave_interval);
    keep_autosave_current(app);
    finish_autosave(app);
    EXPECT_FALSE(std::filesystem::exists(snapshot(app)));

    edit(app);
    clock.advance(autosave_interval);
    keep_autosave_current(app);
    finish_autosave(app);
    EXPECT_TRUE(std::filesystem::exists(snapshot(app)));
}

TEST_F(Autosave, AFailureIsReportedAndTriedAgainTenSecondsLater) {
    App app = start();
    edit(app);
    std::filesystem::create_directories(snapshot(app) / "in the way");
    clock.advance(autosave_interval);
    ::testing::internal::CaptureStderr();
    keep_autosave_current(app);
    finish_autosave(app);
    keep_autosave_current(app);
    finish_autosave(app);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), testing::MatchesRegex("autosave failed: [^\n]*\n"));
    EXPECT_EQ(app.next_autosave, *clock.now + autosave_interval);
}

TEST_F(Autosave, TheTitleNamesTheDocumentAndWhetherItIsSaved) {
    App app = start();
    app.editor.hub.visible = false;
    app.editor.file.force_dirty = true;
    EXPECT_EQ(window_title(app), "Untitled * - Lumenfold");
    app.editor.file.document_path = std::filesystem::path("/work") / "caf\xe9.lumenfold";
    EXPECT_EQ(window_title(app), "caf\uFFFD.lumenfold * - Lumenfold");
    app.editor.file.document_path = "/work/..";
    EXPECT_EQ(window_title(app), "Untitled * - Lumenfold");
    app.editor.file.document_path = "/work/launch.lumenfold";
    EXPECT_EQ(window_title(app), "launch.lumenfold * - Lumenfold");
    app.editor.file.force_dirty = false;
    EXPECT_EQ(window_title(app), "launch.lumenfold - Lumenfold");
    app.editor.hub.visible = true;
    app.editor.file.force_dirty = true;
    EXPECT_EQ(window_title(app), "Lumenfold");
}

TEST_F(StartUp, TheShowcaseDocumentsArriveAfterStartUpInTableOrder) {
    App app = start();
    ASSERT_NE(app.showcase_loader, nullptr);
    EXPECT_TRUE(app.editor.hub.showcase_loading);
    for (int wait = 0; app.showcase_loader && wait < 30'000; ++wait) {
        take_showcase_projects(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(app.showcase_loader, nullptr) << "the showcase documents took more than 30 s";
    EXPECT_FALSE(app.editor.hub.showcase_loading);
    std::vector<std::string_view> expected;
    for (const auto& entry : showcase::read_document_table(text_of(showcase::embedded_document_table())))
        expected.push_back(entry.slug);
    std::vector<std::string_view> listed;
    for (const editor::ShowcaseProject& showcase : app.editor.showcase_projects) listed.push_back(showcase.id);
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(take_showcase_projects(app));
}

} // namespace
} // namespace corvane::shell
