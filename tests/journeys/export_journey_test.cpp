#include "journey.hpp"

#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/platform_effects.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace corvane::journeys {
namespace {

class ExportJourney : public ::testing::Test {
protected:
    ExportJourney() {
        journey.click_label("New project");
        journey.click_label("Create");
        project = journey.scene().projects.keys().front();
    }

    editor::ExportSettings still() const {
        return {.project = project,
                .fps = 30,
                .end_seconds = 1,
                .width = 64,
                .height = 36,
                .format = intent::ExportFormat::Png};
    }
    void start(editor::ExportSettings settings, std::filesystem::path chosen) {
        journey.platform->files.push_back(std::move(chosen));
        shell::perform_platform_effect(journey.app, editor::effect::StartExport{settings});
    }
    /// Frames until the job has reported its end.
    void wait_for_job() {
        for (int attempt = 0; attempt < 600 && journey.app.export_job; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shell::take_export_events(journey.app);
        }
        ASSERT_FALSE(journey.app.export_job) << "the export did not end";
    }
    const editor::ExportStatus& status() const { return journey.app.editor.export_status; }

    Journey journey;
    document::ProjectID project;
};

TEST_F(ExportJourney, WritesAStillWhereTheDialogSays) {
    start(still(), journey.home / "poster");
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->dialogs[0].title, "Export PNG image");
    EXPECT_EQ(journey.platform->dialogs[0].file_name, "Untitled.png");
    ASSERT_TRUE(journey.app.export_job) << status().message;
    wait_for_job();
    EXPECT_EQ(status().state, editor::ExportState::Finished) << status().message;
    EXPECT_THAT(journey.home.read("poster.png"), testing::StartsWith("\x89PNG"));
}

TEST_F(ExportJourney, RefusesWhatCannotStart) {
    editor::ExportSettings composition = still();
    composition.composition = project;
    start(composition, journey.home / "chain.png");
    // A chain of one project is refused before any dialog is shown.
    EXPECT_EQ(status().diagnostic_code, "invalid_composition");
    EXPECT_THAT(journey.platform->dialogs, testing::IsEmpty());
    journey.platform->files.clear();

    editor::ExportSettings missing = still();
    missing.project = document::ProjectID{Uuid{1, 2}};
    start(missing, journey.home / "gone.png");
    EXPECT_EQ(status().diagnostic_code, "missing_project");

    start(still(), journey.home / "first.png");
    ASSERT_TRUE(journey.app.export_job);
    start(still(), journey.home / "second.png");
    EXPECT_EQ(status().diagnostic_code, "export_already_running");
    wait_for_job();
    EXPECT_FALSE(std::filesystem::exists(journey.home / "second.png"));
}

} // namespace
} // namespace corvane::journeys
