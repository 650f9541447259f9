#include "window_test.hpp"

#include <thread>

namespace corvane::window {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::VariantWith;
using enum AccessibleAction;
using enum AccessibleRole;

class Accessibility : public WindowTest {
protected:
    // What the desktop's accessibility setting does, without changing the settings of whoever runs the tests.
    Accessibility() { setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1); }
    ~Accessibility() override { unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"); }
};

class ScaledAccessibility : public Accessibility {
protected:
    // What Qt makes of a desktop that asks for 192 dots an inch.
    ScaledAccessibility() { setenv("QT_SCALE_FACTOR", "2", 1); }
    ~ScaledAccessibility() override { unsetenv("QT_SCALE_FACTOR"); }
};

AccessibleTree editing_tree() {
    return {.nodes = {{.id = 1, .role = Group, .bounds = {0, 0, 400, 300}, .children = {2, 3, 4, 5, 6, 1, 99}},
                      {.id = 2,
                       .role = AccessibleRole::Button,
                       .bounds = {10, 20, 110, 50},
                       .label = "Export",
                       .actions = {Focus, Click}},
                      {.id = 3, .role = CheckBox, .label = "Loop", .toggled = true},
                      {.id = 4, .role = TextField, .label = "Title", .value = "Hello", .actions = {SetValue}},
                      {.id = 5, .role = Slider, .label = "Opacity", .numeric_value = 0.5, .actions = {SetValue}},
                      {.id = 6, .role = StaticText, .value = "Ready"}},
            .root = 1,
            .focus = 4,
            .toolkit_name = "Test UI",
            .toolkit_version = "2.5.1"};
}

AccessibleTree exporting_tree() {
    return {.nodes = {{.id = 1, .role = Group, .children = {7, 6}},
                      {.id = 6, .role = StaticText, .value = "Exporting"},
                      {.id = 7, .role = AccessibleRole::Button, .label = "Cancel"}},
            .root = 1,
            .focus = 7};
}

TEST_F(Accessibility, AScreenReaderReadsAndWorksTheControls) {
    EXPECT_FALSE(window->accessibility_is_active());
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(editing_tree());
        const auto* request = std::get_if<AccessibilityRequest>(&event);
        if (request && request->action == Click) window->update_accessibility(exporting_tree());
    };

    // The distribution's own Python is the one that has pyatspi.
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_SCRIPT "'");

    EXPECT_EQ(reader.text,
              "Test UI 2.5.1\n"
              "org.freedesktop.DBus.Error.NotSupported\n"
              "['push button: Export', 'check box: Loop', 'text: Title', 'slider: Opacity', 'label: Ready']\n"
              "[10, 20, 100, 30]\n"
              "True Hello 0.5\n"
              "['Cancel', 'Exporting']\n");
    EXPECT_TRUE(window->accessibility_is_active());
    EXPECT_THAT(all<AccessibilityRequest>(),
                ElementsAre(FieldsAre(SetValue, 4, VariantWith<std::string>("Größe")),
                            FieldsAre(SetValue, 5, VariantWith<double>(0.75)), FieldsAre(Click, 2, ::testing::_)));
}

TEST_F(Accessibility, ASlowFrameAnswersMoreThanOneQuestion) {
    // Each turn stands for a frame of a playing composition on a slow device.
    constexpr auto frame = std::chrono::milliseconds(100);
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(editing_tree());
        if (std::holds_alternative<AboutToWait>(event)) std::this_thread::sleep_for(frame);
    };
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_QUESTIONS_SCRIPT "'");
    ASSERT_TRUE(reader.succeeded) << reader.text;
    // One answer a frame would take four seconds for the forty questions.
    EXPECT_LT(std::stod(reader.text), 2.0);
}

/// A control of the trees below, a row 30 high at `top` that can be pressed and focused.
AccessibleNode control(std::uint64_t id, float top, std::string label, AccessibleRole role = Button,
                       std::string shortcut = {}) {
    return AccessibleNode{.id = id,
                          .role = role,
                          .bounds = {30, top, 130, top + 30},
                          .label = std::move(label),
                          .actions = {Click, Focus},
                          .shortcut = std::move(shortcut)};
}

// A window inside the window, whose controls say what their tooltips tell and which of them is on or selected.
AccessibleTree dialog_tree(bool looping) {
    AccessibleNode exporting = control(3, 40, "Export");
    exporting.description = "Export selected project";
    AccessibleNode loop = control(4, 80, "Loop");
    loop.role = CheckBox;
    loop.toggled = looping;
    // Once on, it stays on while the export runs.
    loop.disabled = looping;
    AccessibleNode png = control(5, 120, "PNG");
    png.role = RadioButton;
    png.toggled = true;
    AccessibleNode layer = control(6, 160, "Title");
    layer.selected = looping;
    // The export that the loop starts runs on.
    const AccessibleNode progress{.id = 7,
                                  .role = ProgressBar,
                                  .bounds = {30, 200, 330, 220},
                                  .label = "Export progress",
                                  .numeric_value = looping ? 0.5 : 0.25,
                                  .min_value = 0,
                                  .max_value = 1};
    return {.nodes = {{.id = 1, .role = Group, .bounds = {0, 0, 400, 300}, .children = {2}},
                      {.id = 2,
                       .role = Dialog,
                       .bounds = {20, 20, 380, 280},
                       .children = {3, 4, 5, 6, 7},
                       .label = "Export project",
                       .modal = true},
                      exporting,
                      loop,
                      png,
                      layer,
                      progress},
            .root = 1,
            .focus = 3};
}

TEST_F(Accessibility, AScreenReaderHearsWhatADialogAndItsControlsAreAndWhenTheirStateChanges) {
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(dialog_tree(false));
        const auto* request = std::get_if<AccessibilityRequest>(&event);
        if (request && request->action == Click && request->target == 4)
            window->update_accessibility(dialog_tree(true));
    };
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_STATES_SCRIPT "'");
    EXPECT_EQ(reader.text, "dialog: Export project () modal\n"
                           "push button: Export (Export selected project)\n"
                           "check box: Loop ()\n"
                           "radio button: PNG () checked\n"
                           "push button: Title () selectable\n"
                           "progress bar: Export progress () enabled read only 0.25 of 0 to 1\n"
                           "['object:property-change:accessible-value 0 Export progress', "
                           "'object:state-changed:checked 1 Loop', 'object:state-changed:enabled 0 Loop', "
                           "'object:state-changed:selected 1 Title']\n");
}

// A menu's items with their shortcuts, and after `exports` presses of Export the outcome of the last: the first two
// differ, the third is the second still shown, and the fourth a new failure in the words of the last. The first
// outcome comes with the focus going back to Export, as it does when an export ends.
AccessibleTree notice_tree(int exports) {
    AccessibleTree tree{.nodes = {{.id = 1, .role = Group, .bounds = {0, 0, 400, 300}, .children = {2, 3, 4, 5}},
                                  control(2, 20, "Save", Button, "Ctrl+S"),
                                  control(3, 60, "Cancel"),
                                  control(4, 100, "Export", Button, "Ctrl+Shift+E"),
                                  // Steady text that a screen reader reads when asked, and is not told of.
                                  {.id = 5, .role = StaticText, .bounds = {30, 140, 130, 160}, .value = "Ready"}},
                        .root = 1,
                        .focus = 2};
    if (exports == 0) return tree;
    tree.focus = 4;
    tree.nodes[0].children.push_back(6);
    tree.nodes.push_back({.id = 6,
                          .role = Notification,
                          .bounds = {30, 180, 330, 220},
                          .children = {7},
                          .label = exports == 1 ? "Export completed" : "Export failed",
                          .occasion = exports == 4 ? 2u : 1u});
    tree.nodes.push_back(
        {.id = 7, .role = StaticText, .bounds = {30, 180, 330, 200}, .value = tree.nodes.back().label});
    return tree;
}

TEST_F(Accessibility, AScreenReaderHearsAMenuItemsShortcutAndANoticeAsItAppearsOrChanges) {
    int exports = 0;
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(notice_tree(0));
        const auto* request = std::get_if<AccessibilityRequest>(&event);
        if (request && request->action == Click && request->target == 4) ++exports;
        // A tree every turn, as every frame makes one: a notice that stays is not told again.
        if (exports > 0 && std::holds_alternative<AboutToWait>(event))
            window->update_accessibility(notice_tree(exports));
    };
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_NOTICES_SCRIPT "'");
    // The outcome after the move of the focus, which a screen reader speaks at once, cutting short what it says.
    EXPECT_EQ(reader.text, "Save: ';;Ctrl+S'\n"
                           "Cancel: ''\n"
                           "['focused: Export', 'notification: Export completed', 'notification: Export failed', "
                           "'notification: Export failed']\n");
}

// A menu of items, one with its shortcut, one that opens a submenu, shown open, and the chosen one of a set.
AccessibleTree menu_tree() {
    AccessibleNode save = control(3, 20, "Save", MenuItem);
    save.shortcut = "Ctrl+S";
    AccessibleNode more = control(4, 50, "New", MenuItem);
    more.opens_submenu = true;
    more.children = {5};
    AccessibleNode english = control(6, 80, "English", MenuItem);
    english.toggled = true;
    return {.nodes = {{.id = 1, .role = Group, .bounds = {0, 0, 400, 300}, .children = {2}},
                      {.id = 2, .role = Menu, .bounds = {20, 10, 140, 120}, .children = {3, 4, 6}},
                      save,
                      more,
                      {.id = 5, .role = Menu, .bounds = {140, 50, 260, 90}, .children = {7}},
                      control(7, 55, "Project", MenuItem),
                      english},
            .root = 1,
            .focus = 3};
}

TEST_F(Accessibility, AScreenReaderBrowsesAMenuAsAMenu) {
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(menu_tree());
    };
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_MENUS_SCRIPT "'");
    EXPECT_EQ(reader.text, "popup menu:  ''\n"
                           "  menu item: Save ';;Ctrl+S'\n"
                           "  menu item: New ''\n"
                           "    popup menu:  ''\n"
                           "      menu item: Project ''\n"
                           "  menu item: English '' checked\n");
}

TEST_F(ScaledAccessibility, WidgetsAreWhereTheDisplayShowsThem) {
    ASSERT_EQ(window->scale_factor(), 2);
    react = [&](const Event& event) {
        if (std::holds_alternative<AccessibilityTreeRequested>(event)) window->update_accessibility(editing_tree());
    };
    const auto reader = run_beside("/usr/bin/python3 '" SCREEN_READER_EXTENTS_SCRIPT "'");
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const std::string_view lines = reader.text;
    const std::size_t second = lines.find('\n') + 1;
    ASSERT_EQ(std::sscanf(lines.substr(second).data(), "%d %d %d %d", &x, &y, &width, &height), 4) << lines;
    // The button spans 10 to 110 and 20 to 50 of the window's logical pixels.
    EXPECT_EQ(lines.substr(0, second), "20 40 200 60\n");
    EXPECT_EQ(lines.substr(lines.find('\n', second) + 1), "20 40\n");
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // Where the window manager put the window, give or take its frame, which Qt does not always hear of.
    const auto geometry = test::run_command(fmt::format("xdotool getwindowgeometry --shell {}", window_id()));
    int placed_x = 0;
    int placed_y = 0;
    ASSERT_EQ(std::sscanf(geometry.text.substr(geometry.text.find("X=")).c_str(), "X=%d Y=%d", &placed_x, &placed_y), 2)
        << geometry.text;
    EXPECT_NEAR(x, placed_x, 32);
    EXPECT_NEAR(y, placed_y, 32);
}

} // namespace
} // namespace corvane::window
