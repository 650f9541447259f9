#include "journey.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

void open_generator(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("Generate project…");
}

// Whether a text of that label is on screen, a plain label included.
bool shows(const Journey& journey, std::string_view text) {
    const std::vector<std::string> labels = journey.labels();
    return std::ranges::find(labels, text) != labels.end();
}

const document::Project* project_named(const document::Scene& scene, std::string_view name) {
    for (const document::Project& project : scene.projects.values())
        if (project.name == name) return &project;
    return nullptr;
}

TEST(GenerationJourney, APromptBecomesAnEditableProjectAndItsReport) {
    Journey journey;
    open_generator(journey);
    ASSERT_TRUE(shows(journey, "Local generator"));
    journey.click("generate_project.prompt");
    journey.type("Fresh sourdough every morning, baked with organic flour");
    journey.retype("generate_project.name", "Corner Bakery");
    journey.click_label("1:1");
    journey.retype("generate_project.seconds", "4");
    journey.click_label("Generate");

    ASSERT_EQ(journey.scene().projects.size(), 2u);
    const document::Project* made = project_named(journey.scene(), "Corner Bakery");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->frame.size(), (document::Size{1080, 1080}));
    EXPECT_EQ(made->timeline->settings.duration_seconds, 4);
    EXPECT_FALSE(shows(journey, "Prompt")) << "the generator closes";

    ASSERT_TRUE(shows(journey, "Project generated"));
    const std::string done = fmt::format("Created an editable project with {} layers", made->entities.size());
    EXPECT_TRUE(shows(journey, done));
    EXPECT_TRUE(shows(journey, "design"));
    journey.click_label("Close");
    EXPECT_FALSE(shows(journey, "Project generated"));
}

// The report the program writes in English reads in the language shown, its count in the form the number takes there,
// where every language read "Created an editable project with 7 layers".
TEST(GenerationJourney, TheReportReadsInTheLanguageShown) {
    Journey journey;
    open_generator(journey);
    journey.click("generate_project.prompt");
    journey.type("Fresh sourdough every morning");
    journey.click_label("Generate");
    ASSERT_EQ(journey.scene().projects.size(), 2u);
    const std::size_t layers = journey.scene().projects.values().back().entities.size();
    ASSERT_GT(layers, 1u);
    const Journey::Worded reports[] = {
        {editor_core::Language::English, "Created an editable project with {} layers"},
        {editor_core::Language::Spanish, "Se creó un proyecto editable con {} capas"},
        {editor_core::Language::French, "Projet modifiable créé avec {} calques"},
        {editor_core::Language::German, "Bearbeitbares Projekt mit {} Ebenen erstellt"},
    };
    journey.in_each_language(reports, [&](std::string_view done) {
        EXPECT_TRUE(shows(journey, fmt::format(fmt::runtime(done), layers))) << done;
    });
}

TEST(GenerationJourney, SettingsOutOfRangeKeepGenerateDisabled) {
    Journey journey;
    open_generator(journey);
    journey.click("generate_project.prompt");
    journey.type("Summer sale");
    journey.retype("generate_project.width", "9000");
    ASSERT_TRUE(shows(journey, "Check prompt and output settings"));
    journey.click_label("Generate");
    EXPECT_EQ(journey.scene().projects.size(), 1u);

    journey.retype("generate_project.width", "1200");
    EXPECT_FALSE(shows(journey, "Check prompt and output settings"));
    journey.click_label("Generate");
    EXPECT_EQ(journey.scene().projects.size(), 2u);
    EXPECT_NE(project_named(journey.scene(), "Summer sale"), nullptr) << "an unnamed project takes the prompt's words";
}

TEST(GenerationJourney, AFailedReportShowsItsDiagnosticsAndGoesBackToThePrompt) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    editor::snapshot::GenerationStatus& status = journey.app.editor.generation.status;
    status = {.generation = 3,
              .state = "failed",
              .provider = "Local generator",
              .stage = "validate",
              .completed_steps = 0,
              .total_steps = 4,
              .message = "Check prompt and output settings",
              .diagnostics = {{"InvalidPrompt", "prompt: prompt must not be empty"}}};
    journey.settle();
    ASSERT_TRUE(shows(journey, "Generation failed"));
    EXPECT_TRUE(shows(journey, "InvalidPrompt"));
    EXPECT_TRUE(shows(journey, "prompt: prompt must not be empty"));
    journey.click_label("Retry");
    EXPECT_FALSE(shows(journey, "Generation failed"));
    EXPECT_TRUE(shows(journey, "Prompt")) << "back at the prompt";
}

} // namespace
} // namespace corvane::journeys
