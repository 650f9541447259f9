#include "journey.hpp"

#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/platform_effects.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/operations/export_status.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_ui/paint/paint_theme.hpp"
#include "support/fading_card.hpp"

#include <gmock/gmock.h>

#include <ranges>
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

// Why an export was refused reads in the language shown, where every language read "the destination folder does not
// exist".
TEST_F(ExportJourney, ARefusalReadsInTheLanguageShown) {
    journey.click("shell.top_export");
    journey.click("export.format.svg");
    journey.export_to("Export...", "no such folder/still");
    ASSERT_EQ(status().state, editor::ExportState::Failed);
    const Journey::Worded refusals[] = {
        {editor_core::Language::English, "the destination folder does not exist"},
        {editor_core::Language::Spanish, "la carpeta de destino no existe"},
        {editor_core::Language::French, "le dossier de destination n’existe pas"},
        {editor_core::Language::German, "der Zielordner existiert nicht"},
    };
    journey.in_each_language(
        refusals, [&](std::string_view refusal) { EXPECT_THAT(journey.labels(), testing::Contains(refusal)); });
}

// The window goes on being drawn behind the save dialog, and what finishes meanwhile may replace the document.
TEST_F(ExportJourney, ExportsTheProjectAsItStoodWhenTheDialogOpened) {
    journey.platform->while_saving = [this] { editor::reset_history_for_document(journey.app.editor, {}); };
    start(still(), journey.home / "poster");
    ASSERT_TRUE(journey.app.export_job) << status().message;
    wait_for_job();
    EXPECT_EQ(status().state, editor::ExportState::Finished) << status().message;
    EXPECT_THAT(journey.home.read("poster.png"), testing::StartsWith("\x89PNG"));
}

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

// The top bar's button is known by this id to screen readers as to the tests.
TEST_F(ExportJourney, TheTopBarButtonOpensTheWindow) {
    EXPECT_FALSE(journey.find("export.start"));
    journey.click("shell.top_export");
    EXPECT_TRUE(journey.find("export.start"));
}

TEST_F(ExportJourney, TheWindowsKeyOpensItAndItExportsLottie) {
    EXPECT_FALSE(journey.find("export.start"));
    journey.shortcut('e', true);
    journey.settle();
    ASSERT_TRUE(journey.find("export.start"));
    // Each format's caption shows whole within its segment's inset.
    const ui::Insets inset = ui::dark_paint_theme.content_inset;
    for (const char* format : {"PNG", "SVG", "GIF", "MP4", "ProRes 4444", "WebM", "Lottie"}) {
        const ui::AccessibilityNode* segment = journey.find_label(format);
        ASSERT_NE(segment, nullptr) << format;
        EXPECT_GE(segment->bounds.width() - inset.left - inset.right, journey.fonts.measure_ui_text(format, {}).width)
            << format;
    }
    journey.click("export.format.lottie");
    journey.platform->files.push_back(journey.home / "motion");
    journey.click("export.start");
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->dialogs[0].file_name, "Untitled.json");
    wait_for_job();
    EXPECT_EQ(status().state, editor::ExportState::Finished) << status().message;
    EXPECT_EQ(status().stage, "finished");
    EXPECT_TRUE(exporting::validate_lottie_document(journey.home.read("motion.json")).has_value());
    journey.settle();
    EXPECT_THAT(journey.labels(), testing::Contains("Export completed"));

    // A project linked after this one is selected as it is made; the window is then its own, and shows nothing of
    // the first project's file.
    journey.frame();
    const auto& views = journey.last().canvas_views;
    const auto shown = std::ranges::find(views, project, &shell::CanvasView::project_id);
    ASSERT_NE(shown, views.end());
    journey.click_at({shown->rect.x1 + 18, (shown->rect.y0 + shown->rect.y1) / 2});
    ASSERT_EQ(journey.scene().projects.size(), 2u);
    journey.settle();
    ASSERT_TRUE(journey.find("export.start"));
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains("Export completed")));
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains(testing::HasSubstr("motion.json"))));
}

TEST_F(ExportJourney, FollowsTheWorkerOnlyWhileTheExportRuns) {
    const auto fake_job = [&] {
        journey.app.export_job.emplace(exporting::ExportJob{exporting::ExportEventChannel(), CancelFlag()});
        editor::set_export_starting(journey.app.editor, intent::ExportFormat::Gif, {project});
        return journey.app.export_job->events;
    };
    auto events = fake_job();
    shell::perform_platform_effect(journey.app, editor::effect::CancelExport{});
    events.send(exporting::ExportProgress{5, 10, 0.5, 0.5f, exporting::ExportStage::Render});
    events.send(exporting::ExportFailed{exporting::export_errors::Cancelled{5, 10}});
    shell::take_export_events(journey.app);
    EXPECT_EQ(status().stage, "cancelled");
    EXPECT_EQ(status().completed_frames, 0u);
    EXPECT_FALSE(journey.app.export_job);

    events = fake_job();
    events.send(exporting::ExportProgress{3, 2, 0, 1.5f, exporting::ExportStage::Encode});
    events.close();
    shell::take_export_events(journey.app);
    EXPECT_EQ(status().completed_frames, 2u);
    EXPECT_EQ(status().current_frame_progress, 1.0f);
    EXPECT_EQ(status().diagnostic_code, "worker_disconnected");
    EXPECT_EQ(status().message, "The export worker stopped without a result.");
    EXPECT_FALSE(journey.app.export_job);
}

// An outcome longer than the window, here an error naming a deep folder, is broken into lines within it, and the
// settings above it keep their place.
TEST_F(ExportJourney, ALongOutcomeStaysWithinTheWindow) {
    journey.shortcut('e', true);
    journey.settle();
    const auto field_width = [&] {
        const ui::AccessibilityNode* field = journey.find("export.width");
        return field ? field->bounds.width() : 0.0f;
    };
    const float shown = field_width();
    ASSERT_GT(shown, 0);
    journey.app.export_job.emplace(exporting::ExportJob{exporting::ExportEventChannel(), CancelFlag()});
    editor::set_export_starting(journey.app.editor, intent::ExportFormat::Gif, {project});
    const std::filesystem::path deep =
        journey.home / "renders-for-the-spring-campaign-of-the-northern-region-final-final" / "week 12";
    const exporting::ExportError refused = exporting::export_errors::TemporaryFileCreation{
        deep, exporting::IoFailure::of(std::make_error_code(std::errc::read_only_file_system))};
    journey.app.export_job->events.send(exporting::ExportFailed{refused});
    shell::take_export_events(journey.app);
    journey.settle();
    EXPECT_EQ(field_width(), shown) << "the fields were pushed out of sight";
    const auto message = std::ranges::find_if(journey.last().accessibility.nodes, [](const auto& node) {
        return node.label.starts_with("failed to create temporary export");
    });
    ASSERT_NE(message, journey.last().accessibility.nodes.end());
    // Broken onto lines as it is drawn, it is still read as one line.
    EXPECT_EQ(std::ranges::count(message->label, '\n'), 0);
    std::string drawn;
    for (const std::string& text : journey.texts_in(*message)) drawn += text + "\n";
    EXPECT_GT(std::ranges::count(drawn, '\n'), 2) << drawn;
    for (const auto line : std::views::split(drawn, '\n')) {
        const std::string text(line.begin(), line.end());
        EXPECT_LE(journey.fonts.measure_ui_text(text, {}).width, message->bounds.width()) << text;
    }
}

// A still shows what the canvas shows: in edit mode the layers as they hold them, whatever the first frame hides; in
// animate mode the frame at the playhead.
TEST_F(ExportJourney, AStillShowsWhatTheCanvasShows) {
    document::Scene scene = journey.scene();
    scene.projects.at(project) = test::fading_card(scene.projects.at(project));
    editor::reset_history_for_document(journey.app.editor, std::move(scene));
    editor_core::select_item(journey.app.editor.selection, project);
    journey.shortcut('e', true);
    journey.settle();
    const auto centre_of = [&](const std::string& name) {
        const std::string file = journey.home.read(name);
        auto picture = image::decode_rgba(bytes_of(file), image::Format::Png);
        if (!picture) return std::array<int, 4>{};
        const std::uint8_t* pixel =
            &picture
                 ->pixels[(std::size_t{picture->size.height} / 2 * picture->size.width + picture->size.width / 2) * 4];
        return std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]};
    };
    // A click that started nothing would leave the last outcome in place.
    const auto exported = [&](const std::string& name) {
        const editor::ExportStatus& outcome = journey.export_to("Export...", name);
        return outcome.state == editor::ExportState::Finished && outcome.destination.ends_with(name);
    };
    const auto red = [](std::array<int, 4> pixel) { return pixel[0] > 200 && pixel[2] < 50; };
    const auto blue = [](std::array<int, 4> pixel) { return pixel[0] < 50 && pixel[2] > 200; };

    ASSERT_TRUE(exported("edited.png"));
    EXPECT_TRUE(red(centre_of("edited.png"))) << "edit mode";
    journey.click("export.format.svg");
    ASSERT_TRUE(exported("edited.svg"));
    const auto card_opacity = [&](const std::string& name) {
        const std::string file = journey.home.read(name);
        const auto card = file.find(R"(data-name="Rectangle")");
        const auto opacity = file.find("opacity=\"", card);
        return card == std::string::npos || opacity == std::string::npos ? std::string() : file.substr(opacity, 11);
    };
    EXPECT_EQ(card_opacity("edited.svg"), R"(opacity="1")");

    journey.click_label("Animate objects");
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);
    ASSERT_TRUE(exported("first frame.svg"));
    EXPECT_EQ(card_opacity("first frame.svg"), R"(opacity="0")");
    journey.click("export.format.png");
    ASSERT_TRUE(exported("first frame.png"));
    EXPECT_TRUE(blue(centre_of("first frame.png"))) << "animate mode at the start";
    journey.app.editor.playback.clocks[project].time = 2;
    journey.click("export.format.svg");
    journey.click("export.format.png");
    ASSERT_TRUE(exported("faded in.png"));
    EXPECT_TRUE(red(centre_of("faded in.png"))) << "animate mode once the card has faded in";
}

// What an export came to belongs to the document it was asked in: another document, even one saved from it with the
// same projects, shows none of it, while an export that still runs goes on, named as the closed document's, and
// tells how it ended until the next document.
TEST_F(ExportJourney, AnOutcomeStaysWithItsDocument) {
    journey.platform->files.push_back(journey.home / "piece");
    journey.shortcut('s');
    const std::filesystem::path saved = journey.home / "piece.lumenfold";
    ASSERT_TRUE(std::filesystem::exists(saved));
    journey.shortcut('e', true);
    journey.settle();
    ASSERT_EQ(journey.export_to("Export...", "poster.png").state, editor::ExportState::Finished);
    journey.settle();
    ASSERT_THAT(journey.labels(), testing::Contains("Export completed"));

    const auto open_again = [&] {
        const std::size_t dialogs = journey.platform->dialogs.size();
        journey.platform->files.push_back(saved);
        // The keyboard leaves the export window for the layers, where the project is chosen as the document opens.
        journey.click_label("Untitled");
        journey.shortcut('o');
        ASSERT_EQ(journey.platform->dialogs.size(), dialogs + 1) << "nothing was opened";
        editor_core::select_item(journey.app.editor.selection, project);
        journey.settle();
        ASSERT_TRUE(journey.find("export.start"));
    };
    open_again();
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains("Export completed")));
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains(testing::HasSubstr("poster.png"))));

    journey.app.export_job.emplace(exporting::ExportJob{exporting::ExportEventChannel(), CancelFlag()});
    editor::set_export_starting(journey.app.editor, intent::ExportFormat::Gif, {project, false, "Teaser"});
    auto events = journey.app.export_job->events;
    open_again();
    EXPECT_THAT(journey.labels(), testing::Contains("Exporting \u201CTeaser\u201D"));
    events.send(exporting::ExportFinished{{journey.home / "teaser.gif", {}, 10}});
    shell::take_export_events(journey.app);
    journey.settle();
    EXPECT_FALSE(journey.app.export_job);
    // The export that was followed here tells how it ended, still under its own name, until the next document.
    EXPECT_THAT(journey.labels(), testing::IsSupersetOf({"Export of \u201CTeaser\u201D", "Export completed"}));
    open_again();
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains("Export completed")));
    EXPECT_THAT(journey.labels(), testing::Not(testing::Contains(testing::HasSubstr("teaser.gif"))));
}

// A GIF asked at a rate faster than its frames can be shown says, once written, the rate it plays at.
TEST_F(ExportJourney, AFinishedGifNamesTheRateItWasWrittenAt) {
    journey.shortcut('e', true);
    journey.settle();
    journey.click("export.format.gif");
    for (const auto& [field, value] : {std::pair{"export.width", "64"},
                                       {"export.height", "36"},
                                       {"export.fps", "60"},
                                       {"export.end_seconds", "0.5"}})
        journey.enter_value(field, value);
    ASSERT_EQ(journey.export_to("Export...", "fast.gif").state, editor::ExportState::Finished);
    journey.settle();
    EXPECT_THAT(journey.labels(), testing::Contains("Written at 40 fps, not 60: a GIF frame lasts at least 20 ms."));
}

// Quitting cancels a running export and waits for its worker, which leaves nothing behind.
TEST_F(ExportJourney, QuittingEndsARunningExportCleanly) {
    editor::ExportSettings long_export = still();
    long_export.format = intent::ExportFormat::Lottie;
    long_export.fps = 240;
    long_export.end_seconds = 4000;
    start(long_export, journey.home / "long.json");
    ASSERT_TRUE(journey.app.export_job) << status().message;
    shell::end_export_at_exit(journey.app);
    EXPECT_FALSE(journey.app.export_job);
    for (const auto& entry : std::filesystem::directory_iterator(journey.home.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".lumenfold-")) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(journey.home / "long.json"));
}

} // namespace
} // namespace corvane::journeys
