#include "journey.hpp"

#include "corvane/frame/frame_update.hpp"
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

/// A new project holding one rectangle, "box", whose layer row is double-clicked open for renaming.
void open_a_box_for_renaming(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment());
    journey.click_label("box  rectangle");
    journey.click_label("box  rectangle");
    ASSERT_NE(journey.find_label("Layer name"), nullptr);
}

std::vector<std::string> entity_names(const document::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& [id, project] : scene.projects)
        for (const auto& [entity_id, entity] : project.entities) names.push_back(entity.name);
    return names;
}

// A document never saved is called by the program's "Untitled" in the language shown, in the window's title from the
// frame the language changes and as the name a save proposes; once saved it keeps its file's name in every language.
TEST(FirstProject, AnUntitledDocumentIsNamedInTheLanguageShown) {
    Journey journey;
    journey.app.editor.settings.language = editor_core::Language::Spanish;
    journey.click_label("Nuevo proyecto");
    journey.click_label("Crear");
    ASSERT_FALSE(journey.app.editor.hub.visible);
    journey.paste(rectangle_fragment());
    EXPECT_EQ(window_title(journey.app), "Sin título * - Lumenfold");
    journey.app.editor.settings.language = editor_core::Language::German;
    journey.frame();
    EXPECT_EQ(window_title(journey.app), "Ohne Titel * - Lumenfold");

    journey.platform->files.push_back(journey.home / "Reel");
    journey.shortcut('s');
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(1));
    EXPECT_EQ(journey.platform->dialogs[0].file_name, "Ohne Titel.lumenfold");
    EXPECT_EQ(window_title(journey.app), "Reel.lumenfold - Lumenfold");
    journey.app.editor.settings.language = editor_core::Language::French;
    journey.frame();
    EXPECT_EQ(window_title(journey.app), "Reel.lumenfold - Lumenfold");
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

TEST(FirstProject, KeepsAKeyThatATextFieldHadAsItLostTheKeyboard) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment());
    const ui::AccessibilityNode* width = journey.find_label("Width");
    ASSERT_NE(width, nullptr);
    journey.click_at({(width->bounds.x0 + width->bounds.x1) / 2, (width->bounds.y0 + width->bounds.y1) / 2});
    ASSERT_TRUE(journey.app.ui_interaction.focus);
    // Escape leaves the field in the same frame as the key that was typed into it.
    journey.app.frame_input.events.push_back(ui::input::Key{{ui::KeyKind::Backspace, {}}, {}, ui::PressState::Pressed});
    journey.key(ui::KeyKind::Escape);
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("box"));
}

TEST(FirstProject, IsListedOnTheHubOfTheNextRunWithItsPicture) {
    const corvane::test::ScratchFolder home;
    {
        Journey journey(home.path());
        journey.click_label("New project");
        journey.click_label("Create");
        journey.paste(rectangle_fragment());
        journey.platform->files.push_back(home / "Reel.lumenfold");
        journey.shortcut('s');
        ASSERT_TRUE(std::filesystem::exists(home / "Reel.lumenfold"));
    }
    Journey next(home.path());
    next.frame();
    ASSERT_THAT(next.app.editor.recent_documents, testing::SizeIs(1));
    EXPECT_THAT(next.labels(), testing::Contains("Reel.lumenfold"));
    // The tile draws the project above the hub.
    ASSERT_THAT(next.last().canvas_views, testing::SizeIs(1));
    const shell::CanvasView& tile = next.last().canvas_views[0];
    EXPECT_TRUE(tile.top_layer);
    EXPECT_EQ(tile.project.name, next.app.editor.recent_documents[0].display_name);
    EXPECT_EQ(tile.time, 0) << "a tile plays only under the pointer";
    EXPECT_THAT(next.last().occluders, testing::IsEmpty()) << "the hub has no floating areas";

    const ui::UiVec2 inside{(tile.rect.x0 + tile.rect.x1) / 2, (tile.rect.y0 + tile.rect.y1) / 2};
    next.app.frame_input.events.push_back(ui::input::PointerMoved{inside});
    for (int i = 0; i < 20; ++i) next.frame();
    ASSERT_THAT(next.last().canvas_views, testing::SizeIs(1));
    EXPECT_GT(next.last().canvas_views[0].time, 0.1) << "the tile under the pointer plays";
    EXPECT_TRUE(next.last().redraw_needed);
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
    // ... and clear of the panels that float over the canvas: the layers on its left, the inspector on its right.
    const ui::AccessibilityNode* layer_row = journey.find_label(view.project.name);
    const auto& nodes = journey.last().accessibility.nodes;
    const auto inspector =
        std::ranges::find_if(nodes, [](const ui::AccessibilityNode& node) { return node.label == "Inspector"; });
    ASSERT_TRUE(layer_row && inspector != nodes.end());
    EXPECT_GT(view.rect.x0, layer_row->bounds.x1);
    EXPECT_LT(view.rect.x1, inspector->bounds.x0);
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

TEST(FirstProject, ComesBackFromTheHubToTheProjectWhereItWasShown) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.frame();
    ASSERT_THAT(journey.last().canvas_views, testing::SizeIs(1));
    const ui::UiRect shown = journey.last().canvas_views[0].rect;

    journey.click_label("Main menu");
    journey.click_label("Back to hub");
    ASSERT_TRUE(journey.app.editor.hub.visible);
    journey.click_label("Return to project");
    ASSERT_FALSE(journey.app.editor.hub.visible);
    journey.frame();
    ASSERT_THAT(journey.last().canvas_views, testing::SizeIs(1));
    EXPECT_EQ(journey.last().canvas_views[0].rect, shown);
}

TEST(FirstProject, RenamesALayerTypedOverRightAfterADoubleClickOnIt) {
    Journey journey;
    ASSERT_NO_FATAL_FAILURE(open_a_box_for_renaming(journey));
    journey.type("Logo");
    journey.key(ui::KeyKind::Enter);
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("Logo"));
    EXPECT_EQ(journey.find_label("Layer name"), nullptr);

    // Long enough after the last click that the next two make a double click of their own.
    for (int frame = 0; frame < 30; ++frame) journey.frame();
    journey.click_label("Logo  rectangle");
    journey.click_label("Logo  rectangle");
    journey.type("Mark");
    journey.key(ui::KeyKind::Escape);
    journey.settle();
    EXPECT_EQ(journey.find_label("Layer name"), nullptr) << "Escape ends the rename";
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("Logo"));
}

TEST(FirstProject, KeepsTheOldNameWhenTheTypedOneIsTooLong) {
    const std::string too_long(1025, 'n');
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Project name");
    journey.type(too_long);
    const ui::AccessibilityNode* create = journey.find_label("Create");
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->disabled) << "a project cannot take the name";
    journey.key(ui::KeyKind::Escape);
    journey.settle();

    editor::show_project_hub(journey.app.editor);
    ASSERT_NO_FATAL_FAILURE(open_a_box_for_renaming(journey));
    journey.type(too_long);
    // A failed response shows its label for as long as it fails, which may be a single frame.
    for (const ui::PressState state : {ui::PressState::Pressed, ui::PressState::Released})
        journey.app.frame_input.events.push_back(ui::input::Key{{ui::KeyKind::Enter, {}}, {}, state});
    for (int frame = 0; frame < 8; ++frame) {
        journey.frame();
        EXPECT_EQ(journey.find("corvane.script_error"), nullptr) << "the panel sent a name the editor refuses";
    }
    EXPECT_THAT(entity_names(journey.scene()), ElementsAre("box"));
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

/// How often the frame's UI shows this text.
std::size_t texts_drawn(const shell::EditorFrameOutput& output, std::string_view text) {
    return std::ranges::count_if(output.ui.primitives, [&](const ui::DrawPrimitive& primitive) {
        const auto* shown = std::get_if<ui::TextPrimitive>(&primitive);
        return shown && shown->text == text;
    });
}

TEST(FirstProject, TakesAPresetDraggedOntoItInAnimateMode) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment(R"("transform":{"position":{"x":960.0,"y":540.0},"scale":1.0,"rotation":0.0,
        "opacity":1.0},"z":0,"visible":true,"locked":false)",
                                     R"({"rectangle":{"size":{"width":400.0,"height":300.0},"corner_radius":0.0}})"));
    journey.click_label("Animate objects");
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);
    journey.frame();
    const shell::CanvasView& view = journey.last().canvas_views.at(0);
    // Well inside the rectangle, which lies at the frame's middle, rather than on one of its edges.
    const float zoom = view.rect.width() / view.project.frame.width();
    const ui::UiVec2 box{view.rect.x0 + 1060 * zoom, view.rect.y0 + 615 * zoom};
    const ui::AccessibilityNode* tile = journey.find_label("Fade In");
    ASSERT_NE(tile, nullptr);
    const ui::UiVec2 from{(tile->bounds.x0 + tile->bounds.x1) / 2, (tile->bounds.y0 + tile->bounds.y1) / 2};

    journey.drag(from, {from.x - 40, from.y});
    EXPECT_TRUE((*journey.scene().projects.values().begin()).timeline->clips.empty())
        << "released away from the rectangle";

    // Held over the rectangle, the drag names the preset beside the pointer.
    journey.drag(from, box);
    const auto& clips = (*journey.scene().projects.values().begin()).timeline->clips;
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(journey.app.editor.preset_drag, std::nullopt);
    journey.shortcut('z');
    EXPECT_TRUE((*journey.scene().projects.values().begin()).timeline->clips.empty());
}

TEST(FirstProject, ShowsTheDraggedPresetUntilEscapeAbandonsIt) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.paste(rectangle_fragment());
    journey.click_label("Animate objects");
    const ui::AccessibilityNode* tile = journey.find_label("Fade In");
    ASSERT_NE(tile, nullptr);
    const ui::UiVec2 from{(tile->bounds.x0 + tile->bounds.x1) / 2, (tile->bounds.y0 + tile->bounds.y1) / 2};
    const auto queue = [&](ui::InputEvent event) {
        journey.app.frame_input.events.push_back(std::move(event));
        journey.frame();
    };
    queue(ui::input::PointerMoved{from});
    queue(ui::input::PointerButton{ui::PointerButtonKind::Left, from, ui::PressState::Pressed});
    for (float step = 1; step <= 4; ++step) queue(ui::input::PointerMoved{{from.x - 60 * step, from.y}});
    ASSERT_TRUE(journey.app.editor.preset_drag);
    // The label beside the pointer names the preset as the editor does.
    EXPECT_EQ(texts_drawn(journey.last(), "Fade in"), 1);
    queue(ui::input::PointerButton{ui::PointerButtonKind::Right, from, ui::PressState::Released});
    EXPECT_TRUE(journey.app.editor.preset_drag) << "only the left button drops";

    journey.key(ui::KeyKind::Escape);
    EXPECT_FALSE(journey.app.editor.preset_drag);
    EXPECT_EQ(texts_drawn(journey.last(), "Fade in"), 0);
}

} // namespace
} // namespace corvane::journeys
