#include "journey.hpp"

#include "corvane_base/utf8.hpp"

#include <gmock/gmock.h>

#include <map>
#include <set>

// What a screen reader is told of the panels, read from the frame's accessibility nodes.
namespace corvane::journeys {
namespace {

using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::Not;

bool has_icon_glyph(std::string_view text) {
    for (const char32_t character : utf8::characters(text))
        if (character >= 0xe000 && character <= 0xf8ff) return true;
    return false;
}

/// Every node of the frame that no screen reader could read: an icon's glyph in its name, or a control with none.
std::vector<std::string> unreadable(const Journey& journey) {
    std::vector<std::string> found;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        const bool control = node.role == ui::AccessibilityRole::Button || node.role == ui::AccessibilityRole::Label;
        if (has_icon_glyph(node.label) || (control && node.label.empty()))
            found.push_back(fmt::format("{:016x} '{}'", node.id.value, node.label));
    }
    return found;
}

const ui::AccessibilityNode* dialog_named(const Journey& journey, std::string_view title) {
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.role == ui::AccessibilityRole::Dialog && node.label == title) return &node;
    return nullptr;
}

TEST(ScreenReaderJourney, TheHubsCardsAreToldApartByTheirProjects) {
    for (const auto language : {editor_core::Language::English, editor_core::Language::Spanish}) {
        Journey journey;
        journey.app.editor.settings.language = language;
        journey.wait_for_showcase();
        std::map<std::string, int> buttons;
        for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
            if (node.role == ui::AccessibilityRole::Button && !node.description.empty()) ++buttons[node.label];
        // Two buttons a card, the preview and the arrow beside its name, of which a card cut by the window's edge
        // may show one.
        ASSERT_GE(buttons.size(), 8u);
        for (const auto& [name, count] : buttons) EXPECT_LE(count, 2) << name;
        EXPECT_EQ(buttons.count("Create an editable copy") + buttons.count("Crear una copia editable"), 0u);
        EXPECT_THAT(unreadable(journey), IsEmpty());
    }
}

TEST(ScreenReaderJourney, TheTemplateCardsAreNamedByTheirTitles) {
    Journey journey;
    journey.click_label("New project");
    journey.retype("Project name", "Intro");
    journey.click_label("Create");
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("From template…");
    ASSERT_NE(dialog_named(journey, "Starter templates"), nullptr);
    std::set<std::string> shown;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.role == ui::AccessibilityRole::Label) shown.insert(node.label);
    // Each card's preview is named by the title under it and described by what the template makes.
    int cards = 0;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        if (node.role != ui::AccessibilityRole::Button || node.description.empty() || !shown.contains(node.label))
            continue;
        EXPECT_NE(node.label, node.description);
        ++cards;
    }
    EXPECT_GE(cards, 4);
}

TEST(ScreenReaderJourney, TheWindowsAreDialogsWithoutTheirDecoration) {
    Journey journey;
    journey.click_label("New project");
    // New project holds the window behind it back; Export leaves it usable.
    const ui::AccessibilityNode* new_project = dialog_named(journey, "New project");
    ASSERT_NE(new_project, nullptr);
    EXPECT_TRUE(new_project->modal);
    journey.retype("Project name", "Intro");
    journey.click_label("Create");
    journey.add_primitive("text");
    journey.click_label("Export");
    const ui::AccessibilityNode* window = dialog_named(journey, "Export project");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->modal);
    EXPECT_EQ(journey.find_label("Resize window"), nullptr);
    EXPECT_EQ(journey.find_label("Move Export project"), nullptr);
    // The layers panel's tree lines and the text layer's icon are behind the window.
    EXPECT_THAT(unreadable(journey), IsEmpty());
}

/// Which of these controls a screen reader hears as on: checked, or selected for an item of a list.
std::vector<std::string> chosen(const Journey& journey, std::initializer_list<std::string_view> labels) {
    std::vector<std::string> on;
    for (const std::string_view label : labels) {
        const auto tells = [&](const ui::AccessibilityNode& node) {
            return node.label == label && (node.toggled || node.selected);
        };
        const auto& nodes = journey.last().accessibility.nodes;
        const auto node = std::ranges::find_if(nodes, tells);
        if (node == nodes.end()) {
            ADD_FAILURE() << "no control " << label << " tells a choice";
            continue;
        }
        if (node->toggled.value_or(false) || node->selected.value_or(false)) on.emplace_back(label);
    }
    return on;
}

using ::testing::ElementsAre;

// The current choice of each set, in English and Spanish, and how it follows a change.
TEST(ScreenReaderJourney, TheCurrentChoicesAreToldAsCheckedOrSelected) {
    // A new layer is named in the language shown, as the add menu names it.
    struct Words {
        editor_core::Language language;
        std::string_view language_name, new_project, youtube, shorts, create, edit, animate, select, hand, export_, png,
            gif, one, two, left, center, layer, project;
    };
    const Words languages[] = {
        {editor_core::Language::English, "English", "New project", "YouTube Video 1920 x 1080",
         "YouTube Shorts 1080 x 1920", "Create", "Edit", "Animate", "Select tool", "Hand tool", "Export", "PNG", "GIF",
         "1x", "2x", "Left", "Center", "Text", "Untitled"},
        {editor_core::Language::Spanish, "Español", "Nuevo proyecto", "YouTube Video 1920 x 1080",
         "YouTube Shorts 1080 x 1920", "Crear", "Editar", "Animar", "Herramienta de selección", "Herramienta mano",
         "Exportar", "PNG", "GIF", "1x", "2x", "Izquierda", "Centro", "Texto", "Sin título"},
    };
    for (const Words& w : languages) {
        Journey journey;
        journey.app.editor.settings.language = w.language;
        journey.frame();
        journey.click("hub.language.trigger");
        EXPECT_THAT(chosen(journey, {w.language_name}), ElementsAre(w.language_name)) << "the language list";
        journey.key(ui::KeyKind::Escape);

        journey.click_label(w.new_project);
        EXPECT_THAT(chosen(journey, {w.youtube, w.shorts}), ElementsAre(w.youtube));
        journey.click_label(w.shorts);
        EXPECT_THAT(chosen(journey, {w.youtube, w.shorts}), ElementsAre(w.shorts));
        journey.click_label(w.create);

        journey.add_primitive("text");
        journey.click_label(w.layer);
        EXPECT_THAT(chosen(journey, {w.edit, w.animate, w.select, w.hand}), ElementsAre(w.edit, w.select));
        EXPECT_THAT(chosen(journey, {w.left, w.center}), ElementsAre(w.left));
        const ui::AccessibilityNode* layer = nullptr;
        for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
            if (node.selected.value_or(false)) layer = &node;
        ASSERT_NE(layer, nullptr) << "the text's row in the layers";
        journey.click_label(w.center);
        EXPECT_THAT(chosen(journey, {w.left, w.center}), ElementsAre(w.center));

        // What is exported is a project.
        journey.click_label(w.project);
        journey.click_label(w.export_);
        EXPECT_THAT(chosen(journey, {w.png, w.gif, w.one, w.two}), ElementsAre(w.png, w.two));
        journey.click_label(w.one);
        EXPECT_THAT(chosen(journey, {w.one, w.two}), ElementsAre(w.one));
    }
}

// What a button shows as on is a state the screen reader is told of and hears change, however the panel built it: a
// toggle of one name, such as a layer's lock, is a check box, while the trigger of an open menu and a button drawn as
// the one to press are buttons still.
TEST(ScreenReaderJourney, AButtonShownOnTellsItsStateAndKeepsItsName) {
    Journey journey;
    journey.click_label("New project");
    const ui::AccessibilityNode* create = journey.find_label("Create");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->role, ui::AccessibilityRole::Button) << "drawn as the one to press";
    journey.click_label("Create");
    journey.add_primitive("rectangle");

    const auto lock = [&] { return journey.find_label("Lock layer"); };
    ASSERT_NE(lock(), nullptr);
    EXPECT_EQ(lock()->role, ui::AccessibilityRole::CheckBox);
    EXPECT_EQ(lock()->toggled, false);
    journey.click_label("Lock layer");
    ASSERT_NE(lock(), nullptr) << "the name changed with the state";
    EXPECT_EQ(lock()->toggled, true);
    EXPECT_EQ(lock()->description, "Unlock layer") << "the tooltip still says what a press does";

    for (const std::string_view plain : {"Undo", "Redo"}) {
        const ui::AccessibilityNode* button = journey.find_label(plain);
        ASSERT_NE(button, nullptr) << plain;
        EXPECT_EQ(button->role, ui::AccessibilityRole::Button) << plain << " is no choice of a set";
    }
    journey.click_label("Main menu");
    ASSERT_NE(journey.find("shell.menu"), nullptr);
    EXPECT_EQ(journey.find_label("Main menu")->role, ui::AccessibilityRole::Button) << "the open menu's trigger";
}

// The section a window shows is drawn as chosen among its sections, and told as the selected item of that list, on
// the hub and in the preferences; the hub's accent button beside it is only drawn as the one to press.
TEST(ScreenReaderJourney, TheSectionShownIsToldAsSelected) {
    Journey journey;
    journey.frame();
    EXPECT_THAT(chosen(journey, {"My projects"}), ElementsAre("My projects"));
    const ui::AccessibilityNode* press = journey.find_label("New project");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->selected, std::nullopt);
    EXPECT_EQ(press->toggled, std::nullopt);

    journey.click("hub.new_document");
    journey.click("new_project.create");
    journey.click("menu.toggle");
    journey.click("commands.preferences.action");
    EXPECT_THAT(chosen(journey, {"Appearance"}), ElementsAre("Appearance"));
}

/// Each drop-down in sight as a screen reader hears it: its name, the choice it reads as its value, and a description
/// in brackets when it has one.
std::vector<std::string> drop_downs(const Journey& journey) {
    std::vector<std::string> found;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        if (node.role != ui::AccessibilityRole::Button || !node.text_value) continue;
        found.push_back(fmt::format("{}: {}", node.label, *node.text_value));
        if (!node.description.empty()) found.back() += fmt::format(" ({})", node.description);
    }
    return found;
}

// A drop-down beside its label is named by that label and reads the choice it shows as its value, as a sighted user
// reads the pair, in the hub, the inspector and the preferences, and follows the language chosen in it.
TEST(ScreenReaderJourney, ADropDownIsNamedByItsLabelAndReadsItsChoiceAsItsValue) {
    using ::testing::Contains;
    using ::testing::StartsWith;
    struct Words {
        editor_core::Language setting;
        std::string_view language, layer, font;
    };
    const Words languages[] = {
        {editor_core::Language::English, "Language: English", "Text", "Font: Roboto"},
        {editor_core::Language::Spanish, "Idioma: Espa\u00f1ol", "Texto", "Fuente: Roboto"},
    };
    for (const Words& w : languages) {
        Journey journey;
        journey.app.editor.settings.language = w.setting;
        journey.frame();
        EXPECT_THAT(drop_downs(journey), ElementsAre(w.language)) << "the hub";

        journey.click("hub.new_document");
        journey.click("new_project.create");
        journey.add_primitive("text");
        journey.click_label(w.layer);
        EXPECT_THAT(drop_downs(journey), Contains(StartsWith(w.font))) << "the text's inspector";

        journey.click("menu.toggle");
        journey.click("commands.preferences.action");
        EXPECT_THAT(drop_downs(journey), Contains(w.language)) << "the preferences";
    }
    // Chosen in its own list, the language renames the drop-down that chose it.
    Journey journey;
    journey.click_label("Language");
    journey.click_label("Spanish");
    EXPECT_THAT(drop_downs(journey), ElementsAre("Idioma: Espa\u00f1ol"));
}

/// The notices of the frame, by what a screen reader speaks of each.
std::vector<std::string> notices(const Journey& journey) {
    std::vector<std::string> spoken;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.role == ui::AccessibilityRole::Notice) spoken.push_back(node.label);
    return spoken;
}

// An export's outcome is a notice, spoken whole with the file it wrote; the running count only restates the progress
// bar, and is none.
TEST(ScreenReaderJourney, AnExportsOutcomeIsANotice) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.shortcut('e', true);
    journey.settle();
    EXPECT_THAT(notices(journey), IsEmpty());
    ASSERT_EQ(journey.export_to("Export...", "poster.png").state, editor::ExportState::Finished);
    journey.settle();
    const std::string written = (journey.home / "poster.png").string();
    EXPECT_THAT(notices(journey), ElementsAre("Export completed " + written));
}

// A running export's progress is a progress bar, read-only but not unavailable, and follows the frames written.
TEST(ScreenReaderJourney, ARunningExportsProgressIsAProgressBar) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Export");
    editor::ExportStatus& status = journey.app.editor.export_status;
    status = {.state = editor::ExportState::Running, .stage = "render", .completed_frames = 1, .total_frames = 4};
    journey.settle();
    const ui::AccessibilityNode* progress = journey.find_label("Export progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->role, ui::AccessibilityRole::ProgressBar);
    EXPECT_FALSE(progress->disabled);
    EXPECT_EQ(progress->numeric_value, 0.25f);
    EXPECT_EQ(progress->max_value, 1.0f);
    status.completed_frames = 3;
    journey.settle();
    EXPECT_EQ(journey.find_label("Export progress")->numeric_value, 0.75f);
}

/// The notices of the frame, with the occasion each tells.
std::vector<std::pair<std::string, std::uint64_t>> told(const Journey& journey) {
    std::vector<std::pair<std::string, std::uint64_t>> found;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.role == ui::AccessibilityRole::Notice) found.emplace_back(node.label, node.occasion);
    return found;
}

// A generation's report tells its outcome and what it made as notices; a second run that ends in the same words is a
// new occasion, which a screen reader speaks again.
TEST(ScreenReaderJourney, EachGenerationsReportIsToldAnew) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    std::vector<std::vector<std::pair<std::string, std::uint64_t>>> reports;
    for (int run = 0; run < 2; ++run) {
        journey.click_label("Main menu");
        journey.click_label("New");
        journey.click_label("Generate project…");
        journey.click("generate_project.prompt");
        journey.type("Fresh sourdough every morning");
        journey.retype("generate_project.name", "Bakery");
        journey.click_label("Generate");
        reports.push_back(told(journey));
        // Its progress is a progress bar, as an export's is.
        const ui::AccessibilityNode* progress = journey.find_label("Generation progress");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->role, ui::AccessibilityRole::ProgressBar);
        journey.click_label("Close");
    }
    ASSERT_EQ(reports[0].size(), 2u);
    EXPECT_EQ(reports[0][0].first, "Project generated");
    EXPECT_THAT(reports[0][1].first, testing::StartsWith("Created an editable project with"));
    ASSERT_EQ(reports[1].size(), 2u);
    for (std::size_t notice = 0; notice < 2; ++notice) {
        EXPECT_EQ(reports[1][notice].first, reports[0][notice].first);
        EXPECT_NE(reports[1][notice].second, reports[0][notice].second);
    }
}

// Each item of the main menu is told the keys that do what it does, as the menu shows them, in the language shown, and
// is an item of the menu, as a submenu's trigger is; the keys drawn beside it are not read a second time.
TEST(ScreenReaderJourney, AMenuItemIsToldItsShortcut) {
    struct Case {
        editor_core::Language language;
        std::string_view save_as, save_as_keys, edit, del, delete_keys;
    };
    const Case cases[] = {
        {editor_core::Language::English, "Save as…", "Ctrl+Shift+S", "Edit and arrange", "Delete", "Backspace"},
        {editor_core::Language::Spanish, "Guardar como…", "Ctrl+Mayús+S", "Editar y organizar", "Eliminar",
         "Retroceso"},
    };
    for (const Case& words : cases) {
        Journey journey;
        journey.app.editor.settings.language = words.language;
        journey.click_label(words.language == editor_core::Language::English ? "New project" : "Nuevo proyecto");
        journey.click_label(words.language == editor_core::Language::English ? "Create" : "Crear");
        journey.click_label(words.language == editor_core::Language::English ? "Main menu" : "Menú principal");
        ASSERT_NE(journey.find_label(words.save_as), nullptr);
        EXPECT_EQ(journey.find_label(words.save_as)->shortcut, words.save_as_keys);
        EXPECT_EQ(journey.find_label(words.save_as)->role, ui::AccessibilityRole::MenuItem);
        ASSERT_NE(journey.find("shell.menu"), nullptr);
        EXPECT_EQ(journey.find("shell.menu")->role, ui::AccessibilityRole::Menu);
        journey.click_label(words.edit);
        ASSERT_NE(journey.find_label(words.del), nullptr);
        EXPECT_EQ(journey.find_label(words.del)->shortcut, words.delete_keys);
        EXPECT_EQ(journey.find_label(words.del)->role, ui::AccessibilityRole::MenuItem) << "an item of the submenu";
        // An item that opens a submenu, or has no keys of its own, is told none.
        EXPECT_EQ(journey.find_label(words.edit)->shortcut, "");
        EXPECT_EQ(journey.find_label(words.edit)->role, ui::AccessibilityRole::MenuItem);
        EXPECT_TRUE(journey.find_label(words.edit)->opens_submenu);
        for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
            if (node.role != ui::AccessibilityRole::Label) continue;
            EXPECT_THAT(node.label, Not(testing::AnyOf(words.save_as_keys, "Ctrl+S"))) << "read apart";
        }
    }
}

} // namespace
} // namespace corvane::journeys
