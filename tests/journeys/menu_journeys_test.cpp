#include "journey.hpp"

#include "corvane/frame/font_results.hpp"
#include "corvane/user_files/user_folders.hpp"
#include "corvane_review/review_encoding.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

void new_project(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
}

TEST(MenuJourneys, ChoosingLightAndFrenchWritesThePreferences) {
    Journey journey;
    new_project(journey);
    journey.click_label("Main menu");
    journey.click_label("Preferences…");
    journey.click_label("Light");
    journey.click_label("Language");
    journey.click_label("French");
    EXPECT_EQ(journey.home.read(shell::preferences_path(journey.app.folders)), "version=1\ntheme=light\nlanguage=fr\n");
}

TEST(MenuJourneys, ExportsReviewRevisionsThatChainAndRefusesAnUnwritableFolder) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Project name");
    journey.shortcut('a');
    journey.type("Café Reel 01");
    journey.click_label("Create");
    const auto export_review = [&](std::filesystem::path chosen) {
        journey.platform->files.push_back(std::move(chosen));
        journey.click_label("Main menu");
        journey.click_label("Export review package…");
    };
    export_review(journey.home / "first");
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->dialogs[0].file_name, "Café Reel 01.lumenfold-review");
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
    ASSERT_TRUE(std::filesystem::exists(journey.home / "first.lumenfold-review"));
    EXPECT_EQ(journey.app.review.next_revision, 2);
    const auto first_snapshot = journey.app.review.last_snapshot_id;
    ASSERT_TRUE(first_snapshot);

    export_review(journey.home / "second.lumenfold-review");
    EXPECT_EQ(journey.app.review.next_revision, 3);
    EXPECT_NE(journey.app.review.last_snapshot_id, first_snapshot);

    export_review(journey.home / "missing" / "third");
    ASSERT_THAT(journey.platform->errors, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->errors[0].title, "Could not export review package");
    EXPECT_THAT(journey.platform->errors[0].message, testing::HasSubstr("review package could not be written: "));
    EXPECT_EQ(journey.app.review.next_revision, 3);
}

TEST(MenuJourneys, TheFontLibraryFetchesItsCatalogueWhenFirstOpenedAndOffersToRetryAFailure) {
    Journey journey;
    new_project(journey);
    journey.click_label("Main menu");
    journey.click_label("Import");
    journey.click_label("Font library…");
    EXPECT_THAT(journey.labels(), testing::Contains("Loading font library..."));

    // The catalogue's worker, which the journey keeps off the network, answers that the host was not found.
    Channel<font_catalog::FontWorkerEvent> worker;
    worker.send(font_catalog::FontCatalogEvent{fail("could not resolve the host fonts.example")});
    worker.close();
    ASSERT_TRUE(shell::take_font_result(journey.app.editor, worker));
    journey.settle();
    EXPECT_THAT(journey.labels(), testing::Contains("could not resolve the host fonts.example"));
    journey.click_label("Retry");
    EXPECT_THAT(journey.labels(), testing::Contains("Loading font library..."));
}

TEST(MenuJourneys, NewProjectAsksBeforeLosingUnsavedWork) {
    Journey journey;
    new_project(journey);
    journey.click_label("Add mark");
    const document::Scene edited = journey.scene();
    const Uuid document_id = journey.app.review.document_id;

    journey.click_label("Main menu");
    journey.click_label("Back to hub");
    journey.platform->answers.push_back(false);
    new_project(journey);
    EXPECT_THAT(journey.platform->questions, testing::ElementsAre("Discard unsaved changes?"));
    EXPECT_THAT(journey.platform->enter_answers, testing::ElementsAre(window::Answer::No));
    EXPECT_EQ(journey.scene(), edited);
    EXPECT_EQ(journey.app.review.document_id, document_id);

    journey.platform->answers.push_back(true);
    new_project(journey);
    EXPECT_EQ(journey.platform->questions.size(), 2);
    EXPECT_NE(journey.scene(), edited);
    EXPECT_NE(journey.app.review.document_id, document_id);
}

} // namespace
} // namespace corvane::journeys
