#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DocumentIntents : public EditorTest {};

TEST_F(DocumentIntents, SavingAskForAPathUntilTheDocumentHasOne) {
    frame({intent::SaveDocument{}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::SaveDocumentAs{})));
    app.platform_effects.clear();
    app.file.document_path = "/tmp/work/board.lumenfold";
    frame({intent::SaveDocument{}, intent::SaveDocument{}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::SaveDocument{"/tmp/work/board.lumenfold"})));
}

TEST_F(DocumentIntents, HandingOverToTheShellRecordsTheGestureFirst) {
    const ProjectID id = add_project();
    const EntityID entity = add_rectangle(id);
    Transform moved;
    moved.position = {5, 6};
    apply_history_command(app, history::Record{EditProject{id, SetEntityTransform{entity, moved}}});
    app.canvas.gesture = editor_canvas::EntityMove{id, entity};
    frame({intent::OpenRecentDocument{"not-listed"}});
    EXPECT_FALSE(app.canvas.gesture);
    EXPECT_EQ(project(id).entities.at(entity).transform, moved);
    EXPECT_THAT(app.platform_effects, IsEmpty());

    app.recent_documents = {{.id = "recent-1", .path = "/tmp/a.lumenfold"}};
    frame({intent::OpenRecentDocument{"recent-1"}, intent::OpenDocument{}, intent::OpenDocument{}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::OpenDocumentPath{"/tmp/a.lumenfold"}),
                                                  PlatformEffect(effect::OpenDocumentDialog{})));
}

TEST_F(DocumentIntents, ACommittedCanvasTextBecomesAnEdit) {
    const ProjectID id = add_project();
    const EntityID text = app.environment.ids.next<EntityID>();
    apply_history_command(app, history::Apply{EditProject{id, AddEntity{text, new_text_entity({.content = "Hi"})}}});
    app.canvas.text_edit = editor_canvas::CanvasTextEdit{id, text, "Hi", "Hello", {.content = "Hi"}};
    frame({intent::ImportImage{}});
    EXPECT_EQ(project(id).entities.at(text).text()->content, "Hello");
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::ImportImage{})));

    app.canvas.text_edit = editor_canvas::CanvasTextEdit{id, text, "Hello", "Hello"};
    frame({intent::SaveDocumentAs{}, intent::CommitEdit{}});
    EXPECT_EQ(app.document.history.undo.size(), 1u) << "an unchanged text records nothing";
}

TEST_F(DocumentIntents, ShowcasesAndTexturesMustBeKnown) {
    app.showcase_projects.push_back({"logo-reveal", new_project("Logo", {{0, 0}, {10, 10}})});
    const ProjectID id = add_project();
    const std::string project = intent::reference_string(id);
    const std::string entity = intent::reference_string(EntityID{{3, 3}});
    frame({intent::InstantiateShowcaseProject{"missing"}, intent::InstantiateShowcaseProject{"logo-reveal"},
           intent::ImportMaterialTexture3d{project, entity, "albedo"},
           intent::ImportMaterialTexture3d{project, entity, "matcap"}, intent::ImportEnvironment3d{"project:"},
           intent::ImportEnvironment3d{project}});
    EXPECT_THAT(app.platform_effects,
                ElementsAre(PlatformEffect(effect::NewDocumentFromTemplate{"logo-reveal"}),
                            PlatformEffect(effect::ImportMaterialTexture{id, EntityID{{3, 3}}, "matcap"}),
                            PlatformEffect(effect::ImportEnvironment{id})));
}

TEST_F(DocumentIntents, ClearingATextureIsOneStepEvenWhenTheSlotIsEmpty) {
    const ProjectID id = add_project();
    const EntityID plain = add_rectangle(id);
    const EntityID solid = add_rectangle(id);
    Project with_3d = project(id);
    with_3d.entities_3d.insert(solid, Entity3d{});
    apply_history_command(app, history::Apply{ReplaceProject{id, with_3d}});
    const std::string project_reference = intent::reference_string(id);
    const auto clear = [&](EntityID entity, std::string slot) {
        return intent::ClearMaterialTexture3d{project_reference, intent::reference_string(entity), std::move(slot)};
    };
    EXPECT_THAT(commands_of({clear(plain, "normal"), clear(solid, "shine")}), IsEmpty());
    frame({clear(solid, "normal")});
    EXPECT_EQ(app.document.history.undo.size(), 1u);
    frame({intent::ClearEnvironment3d{project_reference}});
    EXPECT_EQ(app.document.history.undo.size(), 2u);
}

TEST_F(DocumentIntents, AReworkBuildsOnTheFramesEarlierEdits) {
    const ProjectID id = add_project();
    const std::string reference = intent::reference_string(id);
    frame({intent::SetProjectName{reference, "Named in this frame"}, intent::ClearEnvironment3d{reference}});
    EXPECT_EQ(project(id).name, "Named in this frame");
    frame({intent::Undo{}});
    EXPECT_EQ(project(id).name, "Named in this frame");
    frame({intent::Undo{}});
    EXPECT_EQ(project(id).name, "Board");
}

TEST_F(DocumentIntents, AReworkAfterAnUndoBuildsOnTheUndoneState) {
    const ProjectID id = add_project();
    const std::string reference = intent::reference_string(id);
    frame({intent::SetProjectName{reference, "Kept"}, intent::CommitEdit{}});
    frame({intent::SetProjectName{reference, "Undone"}, intent::Undo{}, intent::ClearEnvironment3d{reference}});
    EXPECT_EQ(project(id).name, "Kept");
    EXPECT_EQ(app.document.history.undo.size(), 2u);
    EXPECT_TRUE(app.document.history.redo.empty());
}

TEST_F(DocumentIntents, FontDownloadsGoToTheSelection) {
    const auto download = [] { return intent::DownloadFont{"inter", "Inter", "latin", 700, FontStyle::Italic}; };
    frame({download()});
    EXPECT_THAT(app.platform_effects, IsEmpty());
    EXPECT_EQ(app.font_catalog.status, "failed");

    const ProjectID id = add_project();
    const EntityID shape = add_rectangle(id);
    const EntityID text = app.environment.ids.next<EntityID>();
    apply_history_command(app, history::Apply{EditProject{id, AddEntity{text, new_text_entity({})}}});
    app.selection = {editor_core::LayerItem{id, shape}};
    frame({download()});
    app.selection = {editor_core::LayerItem{id, text}};
    frame({download(), download()});
    EXPECT_THAT(app.platform_effects,
                ElementsAre(PlatformEffect(effect::DownloadWebFont{"inter", "Inter", "latin", 700, FontStyle::Italic,
                                                                   id, std::nullopt}),
                            PlatformEffect(
                                effect::DownloadWebFont{"inter", "Inter", "latin", 700, FontStyle::Italic, id, text})));
    EXPECT_EQ(app.font_catalog.downloading_id, "inter");
}

TEST_F(DocumentIntents, LoadingTheCatalogueFetchesOnce) {
    app.font_catalog.message = "Old";
    frame({intent::LoadFontCatalog{}, intent::LoadFontCatalog{}});
    EXPECT_EQ(app.font_catalog.status, "loading");
    EXPECT_TRUE(app.font_catalog.message.empty());
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::FetchFontCatalog{})));
}

TEST(PlatformEffects, EqualEffectsAreQueuedOnce) {
    std::vector<PlatformEffect> queue;
    for (PlatformEffect effect : std::vector<PlatformEffect>{
             effect::CopyText{"a"}, effect::CopyText{"a"}, effect::CopyText{"b"}, effect::NewDocument{"A", 1, 2},
             effect::NewDocument{"B", 1, 2}, effect::OpenDocumentPath{"/tmp//x/y"},
             effect::OpenDocumentPath{"/tmp/x/y"}, effect::CancelExport{}, effect::CancelExport{}}) {
        queue_platform_effect(queue, std::move(effect));
    }
    EXPECT_EQ(queue.size(), 6u);
    queue.clear();
    queue_platform_effect(queue, effect::CancelExport{});
    EXPECT_EQ(queue.size(), 1u) << "once drained, it can be queued again";
}

} // namespace
} // namespace corvane::editor::test
