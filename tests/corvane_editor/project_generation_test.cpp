#include "corvane_ai/provider.hpp"
#include "corvane_editor/handlers/project_generation.hpp"
#include "editor_fixture.hpp"

#include <limits>

namespace corvane::editor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Not;

intent::GenerateProject settings(std::string prompt = "Midnight jazz at the harbour. Doors open at nine") {
    return {.prompt = std::move(prompt),
            .name = "Blue Note Nights",
            .width = 1920,
            .height = 1080,
            .duration_seconds = 6,
            .frames_per_second = 30,
            .seed = 7};
}

class ProjectGenerationIntents : public EditorTest {
protected:
    const snapshot::GenerationStatus& report() const { return app.generation.status; }
    std::size_t project_count() const { return app.scene().projects.size(); }
};

TEST_F(ProjectGenerationIntents, AddsTheProjectRightOfTheOthersAsOneStepAndReportsIt) {
    add_project({{-200, 40}, {500, 300}});
    const std::uint64_t notices_before = app.authoring_notice.generation;
    frame({settings()});

    const ProjectID id = ai::generated_project_id("local-7-1");
    ASSERT_TRUE(app.scene().projects.contains(id));
    const Project& made = project(id);
    EXPECT_EQ(made.frame, (Frame{{580, 40}, {2500, 1120}}));
    EXPECT_EQ(made.name, "Blue Note Nights");
    EXPECT_EQ(app.scene().projects.keys().back(), id) << "after the last project";
    EXPECT_EQ(app.document.history.undo.size(), 1u);
    EXPECT_EQ(app.selection, (editor_core::Selection{id}));

    EXPECT_EQ(report().generation, 1u);
    EXPECT_EQ(report().state, "finished");
    EXPECT_EQ(report().provider, "Local generator");
    EXPECT_EQ(report().stage, "finalize");
    EXPECT_EQ(report().completed_steps, 4u);
    EXPECT_EQ(report().total_steps, 4u);
    EXPECT_EQ(report().message, fmt::format("Created an editable project with {} layers", made.entities.size()));
    EXPECT_THAT(report().diagnostics, Contains(Field(&snapshot::GenerationDiagnostic::code, "design")));
    EXPECT_FALSE(app.generation.awaited);
    EXPECT_EQ(app.authoring_notice.generation, notices_before) << "generation reports only through its own report";
}

TEST_F(ProjectGenerationIntents, TheRequestIdCountsRunsAndPassesOverAnIdOnTheBoard) {
    app.generation.status.generation = 4;
    const ProjectID taken = ai::generated_project_id("local-7-5");
    apply_history_command(app, history::Apply{AddProject{taken, "Taken", {{0, 0}, {100, 100}}}});
    frame({settings()});
    EXPECT_EQ(report().generation, 5u) << "the report keeps its own count";
    EXPECT_TRUE(app.scene().projects.contains(ai::generated_project_id("local-7-6")));
    EXPECT_EQ(project_count(), 2u);
}

TEST_F(ProjectGenerationIntents, TheCounterNeverShowsZero) {
    EXPECT_EQ(next_generation_counter(0), 1u);
    EXPECT_EQ(next_generation_counter(std::numeric_limits<std::uint64_t>::max()), 1u);
    EXPECT_EQ(next_generation_counter(41), 42u);
}

TEST_F(ProjectGenerationIntents, ARefusedRequestFailsWithItsIssuesAndAddsNothing) {
    intent::GenerateProject wrong = settings("   ");
    wrong.width = 0;
    frame({wrong});
    EXPECT_EQ(project_count(), 0u);
    EXPECT_TRUE(app.document.history.undo.empty());
    EXPECT_EQ(report().state, "failed");
    EXPECT_EQ(report().message, "Check prompt and output settings");
    EXPECT_EQ(report().stage, "validate");
    EXPECT_EQ(report().completed_steps, 0u);
    EXPECT_EQ(report().total_steps, 4u);
    EXPECT_THAT(
        report().diagnostics,
        ElementsAre(snapshot::GenerationDiagnostic{"InvalidPrompt", "prompt: prompt must not be empty"},
                    snapshot::GenerationDiagnostic{"InvalidOutput", "output.width: width must be between 1 and 8192"}));

    // The next run starts its report afresh.
    frame({settings()});
    EXPECT_EQ(report().generation, 2u);
    EXPECT_EQ(report().state, "finished");
    EXPECT_THAT(report().diagnostics, Not(Contains(Field(&snapshot::GenerationDiagnostic::code, "InvalidPrompt"))));
}

TEST_F(ProjectGenerationIntents, ASecondRequestInTheSameFrameIsDropped) {
    frame({settings(), settings("Another prompt")});
    EXPECT_EQ(project_count(), 1u);
    EXPECT_EQ(report().generation, 1u);
    EXPECT_EQ(app.document.history.undo.size(), 1u);

    frame({settings("Another prompt")});
    EXPECT_EQ(project_count(), 2u) << "once confirmed, the next one runs";
}

TEST_F(ProjectGenerationIntents, RunsOnlyInEditMode) {
    enter_animate_mode();
    frame({settings()});
    EXPECT_EQ(project_count(), 0u);
    EXPECT_EQ(report().generation, 0u);
}

} // namespace
} // namespace corvane::editor::test
