#include "journey.hpp"

#include "corvane/app/document_flows.hpp"
#include "corvane/frame/autosave.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

/// The next run after one that ended without closing its window, as after kill -9.
TEST(RecoveryJourney, OffersTheUnsavedWorkOfARunThatDidNotClose) {
    const corvane::test::ScratchFolder home;
    auto first = std::make_unique<Journey>(home.path());
    first->click_label("New project");
    first->click_label("Create");
    first->click_label("Add mark");
    const document::Scene edited = first->scene();
    ASSERT_FALSE(edited.marks.empty());
    first->app.next_autosave = first->app.now();
    shell::keep_autosave_current(first->app);
    shell::finish_autosave(first->app);

    first.reset();
    Journey second(home.path());
    second.platform->answers.push_back(true);
    shell::run_document_flow(second.app, project_store::offer_recovery_snapshot);
    EXPECT_THAT(second.platform->questions, testing::ElementsAre("Restore unsaved work?"));
    EXPECT_EQ(second.scene().marks, edited.marks);
    EXPECT_FALSE(second.app.editor.hub.visible);
}

} // namespace
} // namespace corvane::journeys
