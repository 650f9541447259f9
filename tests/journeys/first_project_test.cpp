#include "journey.hpp"

#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

using testing::ElementsAre;

/// What copying one rounded rectangle puts on the pasteboard.
std::string rectangle_fragment(std::string_view node = "$node", std::string_view geometry = "$box") {
    std::string text = corvane::test::expand_json(R"({"version":1,"roots":[{"entity":#10}],"entities":{
        #10:{"name":"box",NODE,"kind":{"shape":{"geometry":GEOMETRY,"fill":{"color":$color},"stroke":null,
          "stroke_reveal":1.0}}}},"entities_3d":{},"groups":{},"animations":{},"media":[],"media_tracks":{}})");
    text = corvane::test::replace_all(text, "NODE", corvane::test::expand_json(node));
    return corvane::test::replace_all(text, "GEOMETRY", corvane::test::expand_json(geometry));
}

const document::Entity& only_entity(const document::Scene& scene) {
    return *(*scene.projects.values().begin()).entities.values().begin();
}

std::vector<std::string> entity_names(const document::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& [id, project] : scene.projects)
        for (const auto& [entity_id, entity] : project.entities) names.push_back(entity.name);
    return names;
}

TEST(FirstProject, IsMadeOnTheHubEditedUndoneSavedAndOpenedAgain) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    ASSERT_FALSE(journey.app.editor.hub.visible);
    ASSERT_EQ(journey.scene().projects.size(), 1);
    EXPECT_THAT(journey.labels(), testing::Contains("Layers"));

    journey.paste(rectangle_fragment());
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("box"));
    journey.click_label("Undo");
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre());
    journey.shortcut('z', true);
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("box"));

    const std::filesystem::path saved = journey.home / "Reel";
    journey.platform->files.push_back(saved);
    journey.shortcut('s');
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->dialogs[0].file_name, "Untitled.lumenfold");
    const std::filesystem::path file = journey.home / "Reel.lumenfold";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(journey.app.editor.file.document_path, file);
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());

    // A second run opens what the first one saved.
    Journey reopened;
    reopened.platform->files.push_back(file);
    reopened.click_label("Open project");
    EXPECT_FALSE(reopened.app.editor.hub.visible);
    EXPECT_THAT(entity_names(reopened.scene()), ElementsAre("box"));
    EXPECT_EQ(reopened.app.editor.file.document_path, file);
    EXPECT_THAT(reopened.platform->errors, testing::IsEmpty());
}

TEST(FirstProject, ShowsItsProjectFittedOnTheCanvasAndMovesARectangleDraggedThere) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment(R"("transform":{"position":{"x":960.0,"y":540.0},"scale":1.0,"rotation":0.0,
        "opacity":1.0},"z":0,"visible":true,"locked":false)",
                                     R"({"rectangle":{"size":{"width":400.0,"height":300.0},"corner_radius":0.0}})"));
    journey.frame();
    ASSERT_THAT(journey.last().canvas_views, testing::SizeIs(1));
    const shell::CanvasView& view = journey.last().canvas_views[0];
    const document::Frame& frame = view.project.frame;
    // Fitted: the whole project shows inside the canvas, at the width of the space left to it.
    EXPECT_GE(view.rect.x0, view.clip.x0);
    EXPECT_LE(view.rect.x1, view.clip.x1);
    EXPECT_GE(view.rect.y0, view.clip.y0);
    EXPECT_LE(view.rect.y1, view.clip.y1);
    EXPECT_GT(view.rect.width(), view.clip.width() / 2);
    const float zoom = view.rect.width() / frame.width();
    const ui::UiVec2 inside{view.rect.x0 + 1000 * zoom, view.rect.y0 + 580 * zoom};

    const document::Position before = only_entity(journey.scene()).transform.position;
    journey.drag(inside, {inside.x + 100, inside.y + 50});
    const document::Position after = only_entity(journey.scene()).transform.position;
    EXPECT_NEAR(after.x - before.x, 100 / zoom, 1);
    EXPECT_NEAR(after.y - before.y, 50 / zoom, 1);

    journey.shortcut('z');
    EXPECT_EQ(only_entity(journey.scene()).transform.position, before);
}

TEST(FirstProject, DeletesTheSelectedLayerOnlyWhereTheCanvasHasTheKeyboard) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment());
    ASSERT_THAT(entity_names(journey.scene()), ElementsAre("box"));

    editor::show_project_hub(journey.app.editor);
    journey.key(ui::KeyKind::Delete);
    journey.key(ui::KeyKind::Backspace);
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("box")) << "the hub covers the canvas";

    journey.app.editor.hub.visible = false;
    journey.key(ui::KeyKind::Delete);
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre());
}

} // namespace
} // namespace corvane::journeys
