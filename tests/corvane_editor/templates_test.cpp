#include "corvane_editor/handlers/templates.hpp"
#include "corvane_editor/previews/builtin_template_previews.hpp"
#include "corvane_editor/script_ui/snapshot/template_summaries.hpp"
#include "corvane_templates/builtins.hpp"
#include "editor_fixture.hpp"

#include <unordered_set>

namespace corvane::editor::test {
namespace {

using intent::InstantiateTemplate;
using intent::InstantiateTemplateWithReplacements;
using intent::TemplateReplacement;

std::unordered_set<Uuid> tree_ids(const Project& project) {
    std::unordered_set<Uuid> ids;
    for (const auto& [id, entity] : project.entities) ids.insert(id.uuid);
    for (const auto& [id, group] : project.groups) ids.insert(id.uuid);
    for (const auto& [id, clip] : project.timeline->clips) ids.insert(id.uuid);
    return ids;
}

class TemplateIntents : public EditorTest {
protected:
    const AuthoringNotice& notice() const { return app.authoring_notice; }
    std::size_t project_count() const { return app.scene().projects.size(); }
    const Project& project_at(std::size_t index) const { return app.scene().projects.entry_at(index).second; }
};

TEST_F(TemplateIntents, AddsEachTemplateRightOfTheLastAsOneUndoStepAndSelectsIt) {
    frame({InstantiateTemplate{"logo-pop"}});
    frame({InstantiateTemplate{"product-feature-card"}});
    ASSERT_EQ(project_count(), 2u);
    EXPECT_EQ(project_at(0).frame, (Frame{{0, 0}, {1080, 1080}}));
    EXPECT_EQ(project_at(1).frame, (Frame{{1160, 0}, {2440, 720}}));
    EXPECT_EQ(project_at(1).name, "Product Feature Card");
    EXPECT_EQ(app.selection, (editor_core::Selection{app.scene().projects.entry_at(1).first}));
    EXPECT_EQ(notice().kind, "template");
    EXPECT_EQ(notice().state, "success");
    EXPECT_EQ(notice().message, "Created Product Feature Card as an editable project");
    EXPECT_EQ(app.document.history.undo.size(), 2u);

    for (std::size_t index = 0; index < 2; ++index) {
        const auto* package = templates::find_builtin_template(index == 0 ? "logo-pop" : "product-feature-card");
        const auto originals = tree_ids(package->project);
        for (const Uuid& id : tree_ids(project_at(index))) EXPECT_FALSE(originals.contains(id));
    }

    // Two in one frame still stand side by side.
    frame({InstantiateTemplate{"loader-dots"}, InstantiateTemplate{"loader-ring"}});
    ASSERT_EQ(project_count(), 4u);
    EXPECT_EQ(project_at(3).frame.min, (Position{project_at(2).frame.max.x + 80, 0}));
}

TEST_F(TemplateIntents, WritesTheReplacementsAndRefusesWhatItCannotUse) {
    frame({InstantiateTemplateWithReplacements{"logo-pop", {{"initial", std::string("\u00e9\u00e9\u00e9")}}}});
    ASSERT_EQ(project_count(), 1u);
    bool found = false;
    for (const Entity& entity : project_at(0).entities.values())
        if (entity.text() && entity.text()->content == "\u00e9\u00e9\u00e9") found = true;
    EXPECT_TRUE(found);

    const struct {
        const char* what;
        intent::Intent intent;
        const char* message;
    } refusals[] = {
        {"no such template", InstantiateTemplate{"logo"}, "Template is no longer available"},
        {"four characters", InstantiateTemplateWithReplacements{"logo-pop", {{"initial", std::string("ABCD")}}},
         "slot initial accepts at most 3 characters"},
        {"unknown field before a long text",
         InstantiateTemplateWithReplacements{"logo-pop",
                                             {{"Initial", std::string("A")}, {"initial", std::string("ABCD")}}},
         "Unknown template field \u201cInitial\u201d"},
        {"the same slot twice",
         InstantiateTemplateWithReplacements{"logo-pop",
                                             {{"initial", std::string("A")}, {"initial", std::string("B")}}},
         "slot initial has more than one replacement"},
        {"a colour for a text", InstantiateTemplateWithReplacements{"logo-pop", {{"initial", Color{1, 0, 0, 1}}}},
         "replacement type does not match slot initial"},
    };
    for (const auto& refusal : refusals) {
        frame({refusal.intent});
        EXPECT_EQ(notice().state, "error") << refusal.what;
        EXPECT_EQ(notice().message, refusal.message) << refusal.what;
    }
    EXPECT_EQ(project_count(), 1u);
    EXPECT_EQ(app.document.history.undo.size(), 1u);

    enter_animate_mode();
    frame({InstantiateTemplate{"logo-pop"}});
    EXPECT_EQ(project_count(), 1u) << "edit mode only";
}

TEST(TemplateSummaries, ListEveryBuiltInWithItsCurrentSlotValues) {
    const auto summaries = snapshot::builtin_template_summaries();
    ASSERT_EQ(summaries.size(), 15u);
    std::size_t slots = 0;
    for (const snapshot::TemplateSummary& summary : summaries) slots += summary.slots.size();
    EXPECT_EQ(slots, 43u);

    const snapshot::TemplateSummary& story = summaries[5];
    EXPECT_EQ(story.slug, "story-promo");
    EXPECT_EQ(story.aspect_ratio, templates::TemplateAspectRatio::Vertical);
    EXPECT_EQ(story.preview.poster_time_seconds, 2.25);
    EXPECT_EQ(std::get<snapshot::TemplateMediaValue>(story.slots[0].value),
              (snapshot::TemplateMediaValue{ImageFormat::Png, {1, 1}, {900, 1040}}));

    // A package that fails its checks is listed without fields.
    templates::TemplatePackage broken = *templates::find_builtin_template("loader-dots");
    broken.preview.fps = 0;
    const snapshot::TemplateSummary listed = snapshot::summarize_template(broken);
    EXPECT_EQ(listed.slug, "loader-dots");
    EXPECT_TRUE(listed.slots.empty());
}

TEST(TemplatePreviewSources, AreFreshProjectsOfTheTemplateWithItsPreviewRange) {
    const auto preview = builtin_template_preview("bold-title");
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->project.name, "Bold Title");
    EXPECT_EQ(preview->poster_time_seconds, 1.35);
    EXPECT_EQ(preview->duration_seconds, 3.0);
    EXPECT_FALSE(builtin_template_preview("bold").has_value());
}

} // namespace
} // namespace corvane::editor::test
