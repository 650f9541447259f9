#include "journey.hpp"

#include "corvane_ui/paint/paint_theme.hpp"

#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

using ui::KeyKind;

constexpr ui::ModifierFlags shift{.shift = true};

/// The node that holds the keyboard, as the screen reader is told of it; null when none shows.
const ui::AccessibilityNode* focused(const Journey& journey) {
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.focused) return &node;
    return nullptr;
}

std::string focused_label(const Journey& journey) {
    const ui::AccessibilityNode* node = focused(journey);
    return node ? node->label : "(nothing shown)";
}

bool has_focus(const Journey& journey, std::string_view id) {
    return journey.app.ui_interaction.focus == ui::WidgetId::named(id);
}

/// Whether the node of `id` shows `widget` among its descendants.
bool holds(const Journey& journey, std::string_view id, ui::WidgetId widget) {
    const auto& nodes = journey.last().accessibility.nodes;
    const auto node_of = [&](ui::WidgetId wanted) {
        return std::ranges::find_if(nodes, [&](const ui::AccessibilityNode& node) { return node.id == wanted; });
    };
    std::vector<ui::WidgetId> open{ui::WidgetId::named(id)};
    while (!open.empty()) {
        const auto found = node_of(open.back());
        open.pop_back();
        if (found == nodes.end()) continue;
        for (const ui::WidgetId child : found->children) {
            if (child == widget) return true;
            open.push_back(child);
        }
    }
    return false;
}

bool focus_within(const Journey& journey, std::string_view area) {
    const auto focus = journey.app.ui_interaction.focus;
    return focus && holds(journey, area, *focus);
}

void tab_until(Journey& journey, std::string_view id, ui::ModifierFlags modifiers = {}) {
    for (int press = 0; press < 400 && !has_focus(journey, id); ++press) journey.key(KeyKind::Tab, {}, modifiers);
    ASSERT_TRUE(has_focus(journey, id)) << "Tab never reached " << id;
}

void create_project(Journey& journey) {
    journey.click("hub.new_document");
    journey.click("new_project.create");
}

TEST(KeyboardJourneys, WhatTabFocusesOnTheHubScrollsIntoSight) {
    Journey journey;
    journey.wait_for_showcase();
    tab_until(journey, "hub.language.trigger", shift);
    for (int press = 0; press < 3; ++press) {
        journey.key(KeyKind::Tab, {}, shift);
        const ui::AccessibilityNode* card = focused(journey);
        ASSERT_NE(card, nullptr) << "the control behind the language list is off screen";
        EXPECT_GE(card->bounds.y0, 0);
        EXPECT_LE(card->bounds.y1, journey.viewport.y - 52) << "above the language footer";
    }
    EXPECT_THAT(focused_label(journey), testing::Not(testing::IsEmpty()));
}

TEST(KeyboardJourneys, EveryControlThatTabReachesInTheEditorShows) {
    Journey journey;
    create_project(journey);
    journey.add_primitive("text");
    journey.click_label("Text");
    ASSERT_THAT(journey.labels(), testing::Contains("Font size")) << "the text's inspector";
    const auto walk = [&](std::string_view mode) {
        for (int press = 0; press < 150; ++press) {
            journey.key(KeyKind::Tab);
            ASSERT_NE(focused(journey), nullptr)
                << "Tab " << press << " in " << mode << " focused a control out of sight";
        }
    };
    walk("edit mode, the text's inspector");
    journey.click_label("Animate objects");
    walk("animate mode, the presets");
}

TEST(KeyboardJourneys, TheNewProjectWindowKeepsTabAndEscapeClosesIt) {
    Journey journey;
    tab_until(journey, "hub.new_document");
    journey.key(KeyKind::Enter);
    ASSERT_NE(journey.find("new_project.cancel"), nullptr);
    EXPECT_TRUE(has_focus(journey, "new_project.project_name")) << focused_label(journey);
    for (int press = 0; press < 30; ++press) {
        journey.key(KeyKind::Tab, {}, press % 3 == 2 ? shift : ui::ModifierFlags{});
        ASSERT_TRUE(focus_within(journey, "shell.new_project")) << "Tab left the window for " << focused_label(journey);
    }
    journey.key(KeyKind::Escape);
    EXPECT_EQ(journey.find("new_project.cancel"), nullptr) << "Escape closes it as Cancel does";
    EXPECT_TRUE(has_focus(journey, "hub.new_document")) << "and gives the focus back: " << focused_label(journey);
}

TEST(KeyboardJourneys, TheExportWindowTakesTheFocusComesFirstAndClosesOnEscape) {
    Journey journey;
    create_project(journey);
    journey.shortcut('e', true);
    ASSERT_NE(journey.find("export.window"), nullptr);
    EXPECT_TRUE(focus_within(journey, "export.window")) << focused_label(journey);
    // Round from the window's first control: its own controls, then the rest, then the window again.
    for (int press = 0; press < 200 && focus_within(journey, "export.window"); ++press) journey.key(KeyKind::Tab);
    EXPECT_FALSE(focus_within(journey, "export.window")) << "the rest stays in reach";
    journey.click_at({journey.viewport.x / 2, journey.viewport.y / 2});
    ASSERT_FALSE(journey.app.ui_interaction.focus) << "a click on the canvas leaves no focus";
    journey.key(KeyKind::Tab);
    EXPECT_TRUE(focus_within(journey, "export.window")) << "the window comes first: " << focused_label(journey);
    journey.key(KeyKind::Escape);
    EXPECT_EQ(journey.find("export.window"), nullptr);
}

// A window that leaves the rest usable leaves the program's keys to it: the document keys act while the export window
// holds the keyboard in its search field, as long as nothing has been typed there.
TEST(KeyboardJourneys, TheDocumentKeysWorkWhileTheExportWindowHoldsTheKeyboard) {
    Journey journey;
    create_project(journey);
    journey.add_primitive("rectangle");
    journey.add_primitive("ellipse");
    journey.shortcut('e', true);
    const auto window_holds_a_field = [&] {
        const ui::AccessibilityNode* node = focused(journey);
        return focus_within(journey, "export.window") && node && node->role == ui::AccessibilityRole::TextInput;
    };
    // Each key below lets go of the field; a click gives it the keyboard again.
    const auto focus_the_search = [&] {
        journey.click_label("Search export presets");
        return window_holds_a_field();
    };
    const auto undo_steps = [&] { return journey.app.editor.document.history.undo.size(); };

    // Typed into, the field keeps every key: its text is not left half-edited under an undo.
    ASSERT_TRUE(window_holds_a_field()) << focused_label(journey);
    journey.type("4k");
    const std::size_t steps = undo_steps();
    journey.shortcut('z');
    EXPECT_EQ(undo_steps(), steps) << "Ctrl+Z undid the document under a field being typed into";
    EXPECT_TRUE(focus_within(journey, "export.window"));
    journey.key(KeyKind::Escape);
    journey.shortcut('e', true);

    ASSERT_TRUE(window_holds_a_field()) << focused_label(journey);
    journey.shortcut('z');
    EXPECT_EQ(undo_steps(), steps - 1) << "Ctrl+Z undid nothing";
    ASSERT_TRUE(focus_the_search()) << focused_label(journey);
    journey.shortcut('z', true);
    EXPECT_EQ(undo_steps(), steps) << "Ctrl+Shift+Z redid nothing";
    for (const char key : {'s', 'o'}) {
        ASSERT_TRUE(focus_the_search()) << focused_label(journey);
        // Saving asks where; opening over unsaved changes first asks whether to drop them.
        const auto asked = [&] { return journey.platform->dialogs.size() + journey.platform->questions.size(); };
        const std::size_t before = asked();
        journey.shortcut(key);
        EXPECT_GT(asked(), before) << "Ctrl+" << key << " asked nothing";
    }
}

// An undo from a field that shows a value of the document shows the undone value and leaves it: the field lets go of
// the keyboard rather than go on editing, or commit, what it showed from before.
TEST(KeyboardJourneys, AFieldShowsWhatAnUndoFromItLeft) {
    Journey journey;
    create_project(journey);
    const document::ProjectID project = journey.scene().projects.keys().front();
    const std::string name = journey.scene().projects.at(project).name;
    journey.enter_value("Name", "Poster");
    ASSERT_EQ(journey.scene().projects.at(project).name, "Poster");
    journey.click_label("Name");
    const ui::AccessibilityNode* field = focused(journey);
    ASSERT_TRUE(field && field->role == ui::AccessibilityRole::TextInput) << focused_label(journey);
    const ui::WidgetId id = field->id;
    journey.shortcut('z');
    EXPECT_EQ(journey.scene().projects.at(project).name, name);
    const auto shown = [&]() -> std::string {
        for (const ui::AccessibilityNode& node : journey.frame().accessibility.nodes)
            if (node.id == id) return node.text_value.value_or("");
        return "(gone)";
    };
    EXPECT_EQ(shown(), name);
    journey.click_at({journey.viewport.x / 2, journey.viewport.y / 2});
    EXPECT_EQ(journey.scene().projects.at(project).name, name);
}

TEST(KeyboardJourneys, TheLanguageListAndTheMainMenuWorkByKeys) {
    Journey journey;
    tab_until(journey, "hub.language.trigger", shift);
    journey.key(KeyKind::Enter);
    EXPECT_EQ(focused_label(journey), "English") << "the list opens at the chosen language";
    journey.key(KeyKind::ArrowDown);
    EXPECT_EQ(focused_label(journey), "Spanish");
    journey.key(KeyKind::Enter);
    EXPECT_EQ(journey.app.editor.settings.language, editor_core::Language::Spanish);
    EXPECT_TRUE(has_focus(journey, "hub.language.trigger")) << "the list closed and gave the focus back";

    journey.key(KeyKind::Enter);
    journey.key(KeyKind::Escape);
    EXPECT_TRUE(has_focus(journey, "hub.language.trigger"));
    EXPECT_EQ(journey.find_label("Inglés"), nullptr) << "Escape closed the list";

    create_project(journey);
    tab_until(journey, "menu.toggle");
    journey.key(KeyKind::Enter);
    EXPECT_TRUE(focus_within(journey, "shell.menu")) << "the menu's items come first: " << focused_label(journey);
    EXPECT_EQ(journey.find("menu_dismiss"), nullptr) << "the layer that catches clicks is not shown to the reader";
    const auto first_item = journey.app.ui_interaction.focus;
    journey.key(KeyKind::ArrowDown);
    EXPECT_NE(journey.app.ui_interaction.focus, first_item);
    journey.key(KeyKind::ArrowUp);
    EXPECT_EQ(journey.app.ui_interaction.focus, first_item);
    journey.key(KeyKind::Escape);
    EXPECT_EQ(journey.find("shell.menu"), nullptr);
    EXPECT_TRUE(has_focus(journey, "menu.toggle"));
}

/// In a new project, opens the main menu by keys and goes down to its "New" item.
void focus_new_in_main_menu(Journey& journey) {
    tab_until(journey, "menu.toggle");
    journey.key(KeyKind::Enter);
    for (int press = 0; press < 20 && focused_label(journey) != "New"; ++press) journey.key(KeyKind::ArrowDown);
}

TEST(KeyboardJourneys, EscapeInASubmenuClosesItAloneAndGoesBackToItsItem) {
    Journey journey;
    create_project(journey);
    focus_new_in_main_menu(journey);
    ASSERT_EQ(focused_label(journey), "New");
    const auto new_item = journey.app.ui_interaction.focus;
    journey.key(KeyKind::Enter);
    ASSERT_EQ(focused_label(journey), "Project") << "the submenu opens at its first item";

    journey.key(KeyKind::Escape);
    EXPECT_EQ(journey.find_label("Generate project…"), nullptr) << "the submenu closed";
    EXPECT_NE(journey.find("shell.menu"), nullptr) << "the menu that holds it stays open";
    EXPECT_EQ(journey.app.ui_interaction.focus, new_item) << focused_label(journey);
    journey.key(KeyKind::Escape);
    EXPECT_EQ(journey.find("shell.menu"), nullptr);
    EXPECT_TRUE(has_focus(journey, "menu.toggle")) << focused_label(journey);
}

/// The control that Tab reaches first from nothing in what shows.
std::optional<ui::WidgetId> first_stop(Journey& journey) {
    const auto focus = journey.app.ui_interaction.focus;
    journey.app.ui_interaction.focus.reset();
    journey.key(KeyKind::Tab);
    const auto first = journey.app.ui_interaction.focus;
    journey.app.ui_interaction.focus = focus;
    journey.settle();
    return first;
}

TEST(KeyboardJourneys, EnterInAFieldOfTheNewProjectWindowCreatesTheProject) {
    Journey journey;
    tab_until(journey, "hub.new_document");
    journey.key(KeyKind::Enter);
    ASSERT_TRUE(has_focus(journey, "new_project.project_name")) << focused_label(journey);
    journey.type("Poster");
    journey.key(KeyKind::Enter);
    ASSERT_FALSE(journey.app.editor.hub.visible) << "Enter in the name did not press Create";
    ASSERT_EQ(journey.scene().projects.size(), 1U);
    EXPECT_EQ(journey.scene().projects.values().front().name, "Poster") << "the name typed replaced the one offered";
}

// A view that replaces the window leaves the keyboard on its first control, told to the screen reader with its ring.
TEST(KeyboardJourneys, TheViewThatReplacesTheWindowTakesTheFocus) {
    Journey journey;
    journey.wait_for_showcase();
    const std::string card = fmt::format("hub.showcase.{}.preview", journey.app.editor.showcase_projects.front().id);
    tab_until(journey, card);
    journey.key(KeyKind::Enter);
    ASSERT_FALSE(journey.app.editor.hub.visible);
    ASSERT_NE(focused(journey), nullptr) << "the editor holds the keyboard nowhere";
    EXPECT_EQ(journey.app.ui_interaction.focus, first_stop(journey)) << focused_label(journey);
    EXPECT_TRUE(journey.app.ui_interaction.focus_visible);

    tab_until(journey, "menu.toggle");
    journey.key(KeyKind::Enter);
    ASSERT_EQ(focused_label(journey), "Back to hub");
    journey.key(KeyKind::Enter);
    ASSERT_TRUE(journey.app.editor.hub.visible);
    ASSERT_NE(focused(journey), nullptr) << "the hub holds the keyboard nowhere";
    EXPECT_EQ(journey.app.ui_interaction.focus, first_stop(journey)) << focused_label(journey);
}

TEST(KeyboardJourneys, EnterInAFieldOfTheExportWindowPressesExport) {
    Journey journey;
    create_project(journey);
    journey.shortcut('e', true);
    ASSERT_NE(journey.find("export.window"), nullptr);
    // The search's Enter is its own: the query typed is no request to export.
    journey.click_label("Search export presets");
    journey.type("4k");
    journey.key(KeyKind::Enter);
    EXPECT_TRUE(journey.platform->dialogs.empty()) << "Enter in the search asked where to export";
    ASSERT_NE(journey.find("export.preset_search"), nullptr);
    EXPECT_EQ(journey.find("export.preset_search")->text_value, "4k") << "the query is kept";

    journey.platform->files.push_back(journey.home / "wide.png");
    journey.enter_value("export.width", "640");
    ASSERT_EQ(journey.platform->dialogs.size(), 1U) << "Export… asked nowhere to write";
    journey.finish_export();
    ASSERT_EQ(journey.app.editor.export_status.state, editor::ExportState::Finished);
    // A PNG's width stands big-endian after its signature and the header chunk's length and name.
    std::ifstream png(journey.home / "wide.png", std::ios::binary);
    std::array<unsigned char, 20> head{};
    png.read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 640) << "the width typed went with it";
}

// As in the menus of other desktop programs: Right opens a submenu at its first item and Left closes it back to its
// item, while an item without a submenu, the menu itself and a drop-down list take neither.
TEST(KeyboardJourneys, RightOpensASubmenuAndLeftComesBackToItsItem) {
    Journey journey;
    tab_until(journey, "hub.language.trigger", shift);
    journey.key(KeyKind::Enter);
    ASSERT_EQ(focused_label(journey), "English");
    journey.key(KeyKind::ArrowRight);
    journey.key(KeyKind::ArrowLeft);
    EXPECT_EQ(focused_label(journey), "English") << "the language list is one column of choices";
    EXPECT_NE(journey.find_label("Spanish"), nullptr) << "and stays open";
    journey.key(KeyKind::Escape);

    create_project(journey);
    focus_new_in_main_menu(journey);
    ASSERT_EQ(focused_label(journey), "New");
    const auto new_item = journey.app.ui_interaction.focus;
    journey.key(KeyKind::ArrowLeft);
    EXPECT_EQ(journey.app.ui_interaction.focus, new_item) << "the main menu has no menu beside it";
    journey.key(KeyKind::ArrowRight);
    EXPECT_EQ(focused_label(journey), "Project") << "the submenu opens at its first item";
    journey.key(KeyKind::ArrowDown);
    EXPECT_EQ(focused_label(journey), "Generate project…");

    journey.key(KeyKind::ArrowLeft);
    EXPECT_EQ(journey.find_label("Generate project…"), nullptr) << "the submenu closed";
    EXPECT_NE(journey.find("shell.menu"), nullptr) << "the menu that holds it stays open";
    EXPECT_EQ(journey.app.ui_interaction.focus, new_item) << focused_label(journey);

    journey.key(KeyKind::ArrowDown);
    ASSERT_EQ(focused_label(journey), "Open…");
    journey.key(KeyKind::ArrowRight);
    EXPECT_EQ(focused_label(journey), "Open…") << "an item without a submenu";
    EXPECT_TRUE(journey.platform->dialogs.empty()) << "is not chosen by Right";
}

// The focus belongs to a layer, not to the row drawn for it: the wheel takes the row out of the list and back, and
// the layer keeps the keyboard all the while, with no move of the focus for the screen reader to tell.
TEST(KeyboardJourneys, AFocusedLayerKeepsTheFocusWhileTheWheelScrollsItAway) {
    Journey journey;
    create_project(journey);
    for (int layer = 0; layer < 40; ++layer) journey.add_primitive("rectangle");
    const ui::AccessibilityNode* project_row = journey.find_label("Untitled");
    ASSERT_NE(project_row, nullptr);
    const ui::WidgetId row = project_row->id;
    const ui::UiVec2 over_the_list{(project_row->bounds.x0 + project_row->bounds.x1) / 2,
                                   (project_row->bounds.y0 + project_row->bounds.y1) / 2 + 40};
    for (int press = 0; press < 400 && journey.app.ui_interaction.focus != row; ++press) journey.key(KeyKind::Tab);
    ASSERT_EQ(journey.app.ui_interaction.focus, row);

    const auto wheel = [&](float lines) {
        for (int turn = 0; turn < 20; ++turn) {
            journey.app.frame_input.events.push_back(ui::input::PointerMoved{over_the_list});
            journey.app.frame_input.events.push_back(ui::input::Scroll{{0, lines}});
            journey.frame();
        }
        journey.settle();
    };
    wheel(-120);
    ASSERT_EQ(journey.find_label("Untitled"), nullptr) << "the project's row is still shown";
    EXPECT_EQ(journey.app.ui_interaction.focus, row);
    EXPECT_EQ(journey.last().accessibility.focus, row) << "the screen reader's focus stays on it";
    wheel(120);
    ASSERT_NE(journey.find_label("Untitled"), nullptr);
    EXPECT_TRUE(journey.find_label("Untitled")->focused) << focused_label(journey);

    wheel(-120);
    journey.key(KeyKind::Tab);
    const ui::AccessibilityNode* next = focused(journey);
    ASSERT_NE(next, nullptr) << "Tab went on to a control out of sight";
    EXPECT_TRUE(holds(journey, "tree.components.scroll", next->id)) << "Tab went on in the list: " << next->label;
}

TEST(KeyboardJourneys, TheKeysThatCommitAFieldPressGenerateAndCreateProject) {
    Journey journey;
    create_project(journey);
    const auto open = [&](std::string_view item) {
        journey.click_label("Main menu");
        journey.click_label("New");
        journey.click_label(item);
    };
    open("Generate project…");
    journey.click("generate_project.prompt");
    journey.type("Summer sale");
    journey.key(KeyKind::Enter);
    ASSERT_EQ(journey.scene().projects.size(), 1U) << "Enter in the prompt is a line feed";
    journey.key(KeyKind::Enter, {}, {.control = true});
    ASSERT_EQ(journey.scene().projects.size(), 2U) << "Ctrl+Enter in the prompt did not generate";

    open("From template…");
    journey.click_label("A high-contrast title card with staggered headline motion.");
    journey.retype("Eyebrow", "LAUNCH WEEK");
    journey.key(KeyKind::Enter);
    EXPECT_EQ(journey.scene().projects.size(), 3U) << "Enter in a slot did not create the project";
}

/// Presses Tab until the control of this label holds the keyboard.
void tab_to_label(Journey& journey, std::string_view label) {
    for (int press = 0; press < 400 && focused_label(journey) != label; ++press) journey.key(KeyKind::Tab);
    ASSERT_EQ(focused_label(journey), label) << "Tab never reached " << label;
}

// A window that stays open while the control that held the keyboard gives way, as a template's card to the form it
// opens there and the form's back button to the gallery, gives the keyboard to its first control, as on opening,
// where it was left on nothing and a screen reader heard only the window.
TEST(KeyboardJourneys, AWindowKeepsTheKeyboardWhenItsFocusedControlGivesWay) {
    Journey journey;
    create_project(journey);
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("From template…");
    tab_to_label(journey, "Bold Title");
    journey.key(KeyKind::Enter);
    ASSERT_NE(focused(journey), nullptr) << "the template's form holds the keyboard nowhere";
    EXPECT_TRUE(focus_within(journey, "shell.templates")) << focused_label(journey);
    EXPECT_EQ(focused(journey)->role, ui::AccessibilityRole::TextInput) << "a dialog's first field";

    tab_to_label(journey, "Back to templates");
    journey.key(KeyKind::Enter);
    ASSERT_NE(focused(journey), nullptr) << "the gallery holds the keyboard nowhere";
    EXPECT_TRUE(focus_within(journey, "shell.templates")) << focused_label(journey);
}

// A control that goes and takes the focus with it, as a layer deleted by its key, leaves the keyboard to the stop that
// followed it, the next layer's row, where it was left on nothing and the next Tab began again from the first control.
TEST(KeyboardJourneys, TheStopAfterAControlThatGoesTakesTheFocus) {
    Journey journey;
    create_project(journey);
    journey.add_primitive("rectangle");
    journey.add_primitive("ellipse");
    std::vector<std::string> rows;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.selected) rows.push_back(node.label);
    ASSERT_THAT(rows, testing::ElementsAre("Untitled", "Ellipse", "Rectangle")) << "the newer layer above";
    tab_to_label(journey, "Ellipse");
    journey.key(KeyKind::Enter);
    journey.key(KeyKind::Delete);
    ASSERT_EQ(journey.find_label("Ellipse"), nullptr) << "Delete left the layer";
    ASSERT_NE(focused(journey), nullptr) << "the keyboard is left on nothing";
    EXPECT_EQ(focused_label(journey), "Rectangle");
    EXPECT_TRUE(journey.app.ui_interaction.focus_visible);
}

// The export window is listed after the preferences and the dialogs, yet a window opened after it comes above it.
TEST(KeyboardJourneys, AWindowOpenedLaterComesAboveTheExportWindow) {
    Journey journey;
    create_project(journey);
    journey.shortcut('e', true);
    const ui::AccessibilityNode* window = journey.find("export.window");
    ASSERT_NE(window, nullptr);
    const ui::UiRect under = window->bounds;
    journey.click_label("Main menu");
    journey.click_label("Preferences…");
    EXPECT_TRUE(focus_within(journey, "preferences.window")) << focused_label(journey);
    const ui::AccessibilityNode* light = journey.find_label("Light");
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(under.contains({(light->bounds.x0 + light->bounds.x1) / 2, (light->bounds.y0 + light->bounds.y1) / 2}))
        << "the choice lies where the export window does";
    journey.click_label("Light");
    EXPECT_EQ(journey.app.editor.settings.theme, editor_core::Theme::Light) << "the click went to the export window";

    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("Generate project…");
    ASSERT_NE(journey.find("generate_project.cancel"), nullptr);
    EXPECT_TRUE(focus_within(journey, "shell.generate_project")) << focused_label(journey);
    journey.click("generate_project.cancel");
    EXPECT_EQ(journey.find("generate_project.cancel"), nullptr) << "the click went to a window under the dialog";
}

// A list that opens at its search field goes on to its choices by the arrows, as the field has no lines to move over.
TEST(KeyboardJourneys, TheArrowsGoFromAListsSearchFieldToItsChoicesEachRingedWhole) {
    Journey journey;
    create_project(journey);
    journey.add_primitive("text");
    journey.click_label("Text");
    journey.click_label("Font");
    const ui::AccessibilityNode* search = focused(journey);
    ASSERT_TRUE(search && search->role == ui::AccessibilityRole::TextInput) << focused_label(journey);
    const ui::WidgetId field = search->id;
    journey.key(KeyKind::ArrowDown);
    ASSERT_NE(journey.app.ui_interaction.focus, field) << "Down stayed in the search field";
    EXPECT_EQ(focused(journey)->role, ui::AccessibilityRole::MenuItem) << focused_label(journey);
    journey.key(KeyKind::ArrowDown);
    // The choices are no wider than the list, which would cut a long one's ring at its edge.
    int rings = 0;
    for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives) {
        const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
        if (!shape || !shape->border || shape->border->color != ui::dark_paint_theme.accent_color) continue;
        if (shape->border->width != 2 || shape->fill.a != 0) continue;
        ++rings;
        EXPECT_LE(shape->rect.x1, shape->clip.x1) << "the ring of " << focused_label(journey) << " is cut";
    }
    EXPECT_EQ(rings, 1);
    journey.key(KeyKind::ArrowUp);
    journey.key(KeyKind::ArrowUp);
    EXPECT_EQ(journey.app.ui_interaction.focus, field) << "Up from the first choice goes back to the search";
    journey.key(KeyKind::ArrowLeft);
    journey.key(KeyKind::ArrowRight);
    EXPECT_EQ(journey.app.ui_interaction.focus, field) << "Left and Right move in the text typed";
}

struct Rename {
    /// What the row reads, and the name it holds.
    std::string_view row, name;
    /// What the field that opens is called.
    std::string_view field;
};

/// F2 on the row, then `typed` and the key that ends the edit. The field must open focused and named, with the name
/// selected, so that what is typed replaces it; the row must have the keyboard back after.
void rename_by_keys(Journey& journey, const Rename& rename, std::string_view typed, KeyKind end) {
    const std::string_view row = rename.row;
    SCOPED_TRACE(fmt::format("F2 on {}, then {}", row, end == KeyKind::Enter ? "Enter" : "Escape"));
    ASSERT_NO_FATAL_FAILURE(tab_to_label(journey, row));
    const ui::WidgetId row_id = *journey.app.ui_interaction.focus;
    journey.key(KeyKind::Other, "F2");
    const ui::AccessibilityNode* edit = focused(journey);
    ASSERT_TRUE(edit && edit->role == ui::AccessibilityRole::TextInput) << "F2 on " << row << " opened no field";
    EXPECT_EQ(edit->label, rename.field);
    EXPECT_EQ(edit->text_value, rename.name);
    journey.type(typed);
    journey.key(end);
    const ui::AccessibilityNode* back = focused(journey);
    ASSERT_NE(back, nullptr) << "the keyboard was left on nothing";
    EXPECT_EQ(back->id, row_id) << "the keyboard went to " << back->label;
    EXPECT_NE(back->role, ui::AccessibilityRole::TextInput) << "the field stayed open";
    EXPECT_TRUE(journey.app.ui_interaction.focus_visible) << "the row shows no ring";
}

// As in the file managers and lists of other desktop programs: F2 renames the focused row, Enter keeps the name typed
// over the old one and Escape the old one, and either gives the keyboard back to the row.
TEST(KeyboardJourneys, F2RenamesTheFocusedLayerOrClipAndTheRowKeepsTheKeyboard) {
    Journey journey;
    create_project(journey);
    journey.add_primitive("rectangle");
    const auto layer_name = [&] { return journey.scene().projects.values().front().entities.values().front().name; };
    ASSERT_NO_FATAL_FAILURE(rename_by_keys(journey, {"Rectangle", "Rectangle", "Layer name"}, "Logo", KeyKind::Enter));
    EXPECT_EQ(layer_name(), "Logo");
    const std::string renamed_row = focused_label(journey);
    EXPECT_THAT(renamed_row, testing::StartsWith("Logo"));
    ASSERT_NO_FATAL_FAILURE(rename_by_keys(journey, {renamed_row, "Logo", "Layer name"}, "Mark", KeyKind::Escape));
    EXPECT_EQ(layer_name(), "Logo");

    journey.key(KeyKind::Enter);
    journey.click_label("Animate objects");
    ASSERT_NO_FATAL_FAILURE(tab_to_label(journey, renamed_row));
    journey.key(KeyKind::Other, "F2");
    EXPECT_EQ(journey.find_label("Layer name"), nullptr) << "animate mode renames no layer";
    journey.click_label("Fade In");
    journey.click_label("Expand animation stack");
    const auto clip_name = [&] {
        return journey.scene().projects.values().front().timeline->clips.values().front().name;
    };
    ASSERT_NO_FATAL_FAILURE(
        rename_by_keys(journey, {"Fade in", "Fade in", "Animation name"}, "Entrance", KeyKind::Enter));
    EXPECT_EQ(clip_name(), "Entrance");
    ASSERT_NO_FATAL_FAILURE(
        rename_by_keys(journey, {"Entrance", "Entrance", "Animation name"}, "Exit", KeyKind::Escape));
    EXPECT_EQ(clip_name(), "Entrance");
}

} // namespace
} // namespace corvane::journeys
