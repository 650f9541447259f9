#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;

const AccessibilityNode* find(const AccessibilityTree& tree, std::string_view id) {
    for (const AccessibilityNode& node : tree.nodes) {
        if (node.id == WidgetId::named(id)) return &node;
    }
    return nullptr;
}

/// A button `shown` pixels of whose 20 peek out at the bottom of a 100 by 100 window.
ViewNode peeking(std::string_view id, float shown) {
    return sized(placed(named(id, node(Button{.name = std::string(id)})), 0, 100 - shown), 50, 20);
}

TEST(Accessibility, ExposesNodesOfWhichTwelvePixelsShow) {
    ViewNode separator = sized(placed(named("line", node(Separator{})), 0, 40), 50, 1);
    const ViewNode root = node(Overlay{}, {peeking("hidden", 5), peeking("shown", 12), separator});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root, {0, 0, 100, 100}), {});
    EXPECT_EQ(find(tree, "hidden"), nullptr);
    ASSERT_NE(find(tree, "shown"), nullptr);
    EXPECT_EQ(find(tree, "shown")->bounds, (UiRect{0, 88, 50, 100}));
    EXPECT_NE(find(tree, "line"), nullptr) << "all of its one pixel shows";
    EXPECT_THAT(tree.nodes.front().children, ElementsAre(WidgetId::named("shown"), WidgetId::named("line")));

    const AccessibilityTree empty = build_accessibility_nodes(lay_out(node(Column{}), {0, 0, 0, 0}), {});
    EXPECT_EQ(empty.nodes.front().role, AccessibilityRole::Root);
}

TEST(Accessibility, AVisibleNodeInsideAHiddenOneHangsFromTheNearestVisibleAncestor) {
    // The frame is cut to 2 of its 5 pixels, but its child is placed well inside the window.
    ViewNode child = sized(placed(named("child", node(Button{.name = "x"})), 50, 0), 20, 20);
    ViewNode frame = sized(placed(named("frame", node(Overlay{}, {child})), -3, 10), 5, 5);
    ViewNode group = named("group", node(Overlay{}, {frame}));
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(node(Overlay{}, {group}), {0, 0, 100, 100}), {});
    EXPECT_EQ(find(tree, "frame"), nullptr);
    ASSERT_NE(find(tree, "child"), nullptr);
    EXPECT_THAT(find(tree, "group")->children, ElementsAre(WidgetId::named("child")));
    for (const AccessibilityNode& node : tree.nodes)
        EXPECT_THAT(node.children, Not(Contains(WidgetId::named("frame"))));
}

TEST(Accessibility, DescribesValuesAsTheWidgetsShowThem) {
    ViewNode icon = new_button_node(WidgetId::named("icon"), "\xee\x8f\x94", std::nullopt);
    icon.tooltip = "Add a layer";
    const ViewNode root =
        node(Column{}, {
                           sized(named("slider", node(Slider{.value = 20, .min = 10, .max = 0})), 100, 20),
                           sized(icon, 30, 30),
                           sized(named("field", node(TextField{.value = "old"})), 100, 24),
                           sized(named("off", node(Checkbox{.label = "Loop", .enabled = false})), 100, 24),
                       });
    const UiLayout layout = lay_out(root);
    WidgetStates states;
    states[WidgetId::named("field")].text = "edited";
    states[WidgetId::named("field")].focused = true;
    const AccessibilityTree tree = build_accessibility_nodes(layout, states);

    const AccessibilityNode& slider = *find(tree, "slider");
    EXPECT_EQ(slider.role, AccessibilityRole::Slider);
    EXPECT_THAT(slider.min_value, Optional(0.0f));
    EXPECT_THAT(slider.max_value, Optional(10.0f));
    EXPECT_THAT(slider.numeric_value, Optional(10.0f));
    EXPECT_EQ(find(tree, "icon")->label, "Add a layer");
    EXPECT_EQ(find(tree, "field")->text_value, "edited");
    EXPECT_TRUE(find(tree, "field")->focused);
    EXPECT_TRUE(find(tree, "off")->disabled);
    EXPECT_THAT(find(tree, "off")->toggled, Optional(false));
}

TEST(Accessibility, ARulerReportsItsPlayheadWhileItsDurationIsDragged) {
    const ViewNode root = node(
        Column{}, {sized(named("ruler", node(TimelineRuler{.value = 2, .max = 10, .duration = 5, .duration_max = 10})),
                         200, 42)});
    WidgetStates states;
    states[WidgetId::named("ruler")].item = 1;
    states[WidgetId::named("ruler")].value = 7;
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), states);
    EXPECT_THAT(find(tree, "ruler")->numeric_value, Optional(2.0f));
}

// What a sighted user reads on a control names it; its tooltip tells the rest. Icons, tree lines, gaps and handles
// that only the pointer uses are nothing a screen reader should stop at. A window is named by its title.
TEST(Accessibility, NamesAreWhatTheControlsShowAndDecorationIsLeftOut) {
    const std::string export_icon = "\xee\xab\xb0";
    ViewNode export_button = new_button_node(WidgetId::named("export"), export_icon, "Export");
    export_button.tooltip = "Export selected project";
    ViewNode preview = new_button_node(WidgetId::named("preview"), std::nullopt, " ");
    std::get<Button>(preview.kind).name = "Neon Ring";
    preview.tooltip = "Create an editable copy";
    ViewNode handle = named("handle", node(Button{.pointer_only = true, .name = "Resize window"}));
    ViewNode window = named(
        "window",
        node(Column{},
             {sized(named("icon", node(Label{.text = export_icon})), 20, 20),
              sized(named("name", node(Label{.text = "Export project"})), 100, 20), sized(export_button, 100, 24),
              sized(preview, 100, 24), sized(named("caret", node(Label{.text = "\xee\x84\xba"})), 20, 20),
              sized(named("gap", node(Label{})), 20, 20), sized(named("lines", node(TreeConnector{{true}})), 40, 24),
              sized(named("fill", node(Spacer{})), 20, 20),
              sized(named("title", node(Label{.text = export_icon + " Export"})), 100, 20), sized(handle, 100, 20),
              sized(named("search",
                          node(TextField{.label = "Search export presets", .placeholder = "Search delivery presets"})),
                    100, 24),
              sized(named("name_field", node(TextField{.label = "Project name", .placeholder = "Project name"})), 100,
                    24)}));
    window.style.focus_scope = FocusScope{};
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(node(Overlay{}, {window})), {});

    EXPECT_EQ(find(tree, "export")->label, "Export");
    EXPECT_EQ(find(tree, "export")->description, "Export selected project");
    EXPECT_EQ(find(tree, "preview")->label, "Neon Ring");
    EXPECT_EQ(find(tree, "preview")->description, "Create an editable copy");
    EXPECT_EQ(find(tree, "title")->label, "Export");
    EXPECT_EQ(find(tree, "window")->role, AccessibilityRole::Dialog);
    EXPECT_EQ(find(tree, "window")->label, "Export project");
    EXPECT_THAT(find(tree, "window")->children,
                ElementsAre(WidgetId::named("name"), WidgetId::named("export"), WidgetId::named("preview"),
                            WidgetId::named("title"), WidgetId::named("search"), WidgetId::named("name_field")));
    // A field's placeholder is read as well as its label when it says something else.
    EXPECT_EQ(find(tree, "search")->label, "Search export presets");
    EXPECT_EQ(find(tree, "search")->description, "Search delivery presets");
    EXPECT_EQ(find(tree, "name_field")->description, "");
}

// A screen reader tells a window that holds the rest back from one that leaves it usable, and a progress, which
// nothing sets, from a slider: it is neither disabled nor a stop of the keyboard, whether or not it is drawn dimmed.
TEST(Accessibility, ADialogTellsWhetherItHoldsTheRestBackAndAProgressIsAProgressBar) {
    const auto window = [](std::string_view id, FocusScopeKind kind, std::vector<ViewNode> children) {
        ViewNode view = sized(named(id, node(Column{}, std::move(children))), 200, 100);
        view.style.focus_scope = FocusScope{.kind = kind};
        return view;
    };
    const auto progress = [](std::string_view id, bool enabled) {
        return sized(
            named(
                id,
                node(Slider{
                    .label = "Export progress", .value = 0.25f, .step = 0.001f, .enabled = enabled, .progress = true})),
            100, 20);
    };
    const ViewNode root = node(
        Column{}, {window("new_project", FocusScopeKind::Modal,
                          {sized(named("title", node(Label{.text = "New project"})), 100, 20)}),
                   window("export", FocusScopeKind::Window, {progress("dimmed", false), progress("bright", true)})});
    const UiLayout layout = lay_out(root, {0, 0, 400, 300});
    const AccessibilityTree tree = build_accessibility_nodes(layout, {});

    EXPECT_TRUE(find(tree, "new_project")->modal);
    EXPECT_FALSE(find(tree, "export")->modal);
    for (const std::string_view id : {"dimmed", "bright"}) {
        const AccessibilityNode& bar = *find(tree, id);
        EXPECT_EQ(bar.role, AccessibilityRole::ProgressBar) << id;
        EXPECT_FALSE(bar.disabled) << id;
        EXPECT_THAT(bar.numeric_value, Optional(0.25f)) << id;
        EXPECT_THAT(bar.min_value, Optional(0.0f)) << id;
        EXPECT_THAT(bar.max_value, Optional(1.0f)) << id;
        EXPECT_FALSE(node_of(layout, id).is_tab_stop()) << id;
    }
}

// A tooltip names only a control that shows nothing but an icon. A clip's bar or a slider keeps the name its panel
// gives it, with the tooltip's advice on dragging as its description; a tooltip that repeats the name, on lines of its
// own, adds nothing; a warning icon is told by its tooltip.
TEST(Accessibility, ATooltipNamesOnlyWhatHasNoNameOfItsOwn) {
    const auto tipped = [](ViewNode view, std::string tooltip) {
        view.tooltip = std::move(tooltip);
        return view;
    };
    const std::string warning = "\xee\x93\xa0";
    const std::string drag = "Drag the bar to move; drag either edge to resize";
    const ViewNode root = node(
        Column{},
        {sized(tipped(named("clip", node(AnimationRangeBar{.label = "Text - Fade in", .end = 0.5f})), drag), 200, 24),
         sized(tipped(named("zoom", node(Slider{.label = "Timeline zoom"})), "Drag to resize the timeline"), 100, 20),
         sized(tipped(new_button_node(WidgetId::named("size"), std::nullopt, "YouTube Video\n1920 x 1080"),
                      "YouTube Video\n1920 x 1080"),
               100, 40),
         sized(tipped(new_button_node(WidgetId::named("undo"), "\xee\x80\xb8", std::nullopt), "Undo"), 26, 26),
         sized(tipped(named("conflict", node(Label{.text = warning})), "Overlapping animations"), 20, 20),
         sized(named("icon", node(Label{.text = warning})), 20, 20)});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), {});
    const struct {
        std::string_view id, label, description;
    } cases[] = {
        {"clip", "Text - Fade in", drag},           {"zoom", "Timeline zoom", "Drag to resize the timeline"},
        {"size", "YouTube Video 1920 x 1080", ""},  {"undo", "Undo", ""},
        {"conflict", "Overlapping animations", ""},
    };
    for (const auto& c : cases) {
        const AccessibilityNode* told = find(tree, c.id);
        ASSERT_NE(told, nullptr) << c.id;
        EXPECT_EQ(told->label, c.label) << c.id;
        EXPECT_EQ(told->description, c.description) << c.id;
    }
    EXPECT_EQ(find(tree, "icon"), nullptr) << "an icon that tells nothing is decoration";
}

// A drop-down's trigger beside its label is named by the label and reads the choice it shows as its value, which its
// tooltip does not repeat as a description; one that stands alone is named by its choice, which it does not read
// twice, and a plain button shows no value.
TEST(Accessibility, ATriggerBesideItsLabelReadsItsChoiceAsItsValue) {
    const auto trigger = [](std::string_view id, std::string name, bool shows_value) {
        ViewNode view = new_button_node(WidgetId::named(id), "\xee\x84\xba", "Espa\xc3\xb1ol");
        view.tooltip = "Espa\xc3\xb1ol";
        Button& button = std::get<Button>(view.kind);
        if (!name.empty()) button.name = std::move(name);
        button.shows_value = shows_value;
        return sized(view, 140, 30);
    };
    const ViewNode root = node(
        Column{}, {trigger("language", "Idioma", true), trigger("alone", "", true), trigger("named", "Idioma", false)});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), {});
    const struct {
        std::string_view id, label;
        std::optional<std::string> value;
        std::string_view description;
    } cases[] = {
        {"language", "Idioma", "Espa\xc3\xb1ol", ""},
        {"alone", "Espa\xc3\xb1ol", std::nullopt, ""},
        {"named", "Idioma", std::nullopt, "Espa\xc3\xb1ol"},
    };
    for (const auto& c : cases) {
        const AccessibilityNode* told = find(tree, c.id);
        ASSERT_NE(told, nullptr) << c.id;
        EXPECT_EQ(told->role, AccessibilityRole::Button) << c.id;
        EXPECT_EQ(told->label, c.label) << c.id;
        EXPECT_EQ(told->text_value, c.value) << c.id;
        EXPECT_EQ(told->description, c.description) << c.id;
    }
}

// A label broken onto lines to fit its column, and a control named by such a text, read as one line.
// A notice is named by all the text it shows, icons left out, so that a screen reader speaks it whole, and its lines
// stay to be read one by one; a label can be a notice alone, and one scrolled out of sight stays, since it was told
// as it came. A menu item carries its shortcut.
TEST(Accessibility, ANoticeIsNamedByAllItsTextAndAMenuItemCarriesItsShortcut) {
    const auto line = [](std::string_view id, std::string text) {
        return sized(named(id, node(Label{.text = std::move(text)})), 200, 20);
    };
    ViewNode outcome = named("outcome", node(Column{}, {line("done", "\xee\x85\x8a Export completed"),
                                                        line("path", "/tmp/Neon\nRing.png"), line("blank", " ")}));
    outcome.style.notice = 0;
    ViewNode failure = line("failure", "Could not load fonts");
    failure.style.notice = 3;
    ViewNode below = placed(line("below", "Mask created"), 0, 500);
    below.style.notice = 0;
    ViewNode save = sized(named("save", node(Button{.text = "Save", .name = "Save", .shortcut = "Ctrl+S"})), 100, 24);
    const AccessibilityTree tree = build_accessibility_nodes(
        lay_out(node(Overlay{}, {node(Column{}, {outcome, failure, save, line("steady", "Ready")}), below,
                                 placed(line("gone", "Out of sight"), 0, 500)}),
                {0, 0, 300, 300}),
        {});

    const AccessibilityNode& notice = *find(tree, "outcome");
    EXPECT_EQ(notice.role, AccessibilityRole::Notice);
    EXPECT_EQ(notice.label, "Export completed /tmp/Neon Ring.png");
    EXPECT_THAT(notice.children, ElementsAre(WidgetId::named("done"), WidgetId::named("path")));
    EXPECT_EQ(find(tree, "failure")->role, AccessibilityRole::Notice);
    EXPECT_EQ(find(tree, "failure")->label, "Could not load fonts");
    EXPECT_EQ(find(tree, "failure")->occasion, 3u);
    EXPECT_EQ(find(tree, "steady")->role, AccessibilityRole::Label);
    ASSERT_NE(find(tree, "below"), nullptr);
    EXPECT_EQ(find(tree, "below")->label, "Mask created");
    EXPECT_EQ(find(tree, "gone"), nullptr);
    EXPECT_EQ(find(tree, "save")->shortcut, "Ctrl+S");
}

ViewNode scoped(ViewNode view, FocusScopeKind kind, std::optional<WidgetId> escape = std::nullopt) {
    view.style.focus_scope = FocusScope{.kind = kind, .escape = escape};
    return view;
}

// The buttons of a menu or a drop-down list are its items, told as the menu's own, with the state that tells a choice
// or a submenu, which hangs from the item that opened it; the keys drawn beside an item are the item's shortcut, not a
// text of their own. A popup that offers no items, as a colour picker's, is no menu, and a window's own buttons are
// buttons, also beside a list it holds open, which hangs where it is drawn.
TEST(Accessibility, AMenusButtonsAreItsItemsAndTheKeysDrawnBesideThemAreNotReadApart) {
    const auto item = [](std::string_view id, Button button) {
        button.name = std::string(id);
        return sized(named(id, node(std::move(button))), 120, 24);
    };
    ViewNode keys = sized(named("keys", node(Label{.text = "Ctrl+S", .decoration = true})), 60, 24);
    ViewNode save =
        node(Overlay{}, {item("save", {.text = "Save", .shortcut = "Ctrl+S"}), placed(node(Row{}, {keys}), 60, 0)});
    ViewNode submenu = placed(scoped(named("submenu", node(Column{}, {item("project", {.text = "Project"})})),
                                     FocusScopeKind::Menu, WidgetId::named("new")),
                              130, 0);
    ViewNode more = sized(node(Overlay{}, {item("new", {.opens_submenu = true, .text = "New"}), submenu}), 120, 24);
    ViewNode menu = scoped(
        named("menu",
              node(Column{},
                   {save, more, sized(named("section", node(Label{.text = "Recent"})), 120, 20),
                    item("english", {.selected = true, .selected_means = SelectedMeans::Checked, .text = "English"})})),
        FocusScopeKind::Menu);
    ViewNode swatch =
        scoped(named("swatch", node(Column{}, {sized(named("picker", node(ColorPicker{.label = "Fill"})), 100, 100)})),
               FocusScopeKind::Menu);
    ViewNode fonts = scoped(named("fonts", node(Column{}, {item("roboto", {.text = "Roboto"})})), FocusScopeKind::Menu,
                            WidgetId::named("font"));
    ViewNode window = scoped(
        named("window", node(Column{}, {item("font", {.text = "Roboto"}), fonts, item("close", {.text = "Close"})})),
        FocusScopeKind::Window);
    const AccessibilityTree tree =
        build_accessibility_nodes(lay_out(node(Row{}, {menu, swatch, window}), {0, 0, 600, 300}), {});

    for (const std::string_view id : {"menu", "submenu", "fonts"})
        EXPECT_EQ(find(tree, id)->role, AccessibilityRole::Menu) << id;
    for (const std::string_view id : {"save", "new", "project", "english", "roboto"})
        EXPECT_EQ(find(tree, id)->role, AccessibilityRole::MenuItem) << id;
    EXPECT_EQ(find(tree, "save")->shortcut, "Ctrl+S");
    EXPECT_EQ(find(tree, "keys"), nullptr) << "the shortcut read a second time";
    EXPECT_TRUE(find(tree, "new")->opens_submenu);
    EXPECT_THAT(find(tree, "new")->children, ElementsAre(WidgetId::named("submenu")));
    EXPECT_THAT(find(tree, "window")->children,
                ElementsAre(WidgetId::named("font"), WidgetId::named("fonts"), WidgetId::named("close")));
    EXPECT_FALSE(find(tree, "save")->opens_submenu);
    EXPECT_THAT(find(tree, "english")->toggled, Optional(true));
    EXPECT_EQ(find(tree, "section")->role, AccessibilityRole::Label);
    EXPECT_EQ(find(tree, "swatch")->role, AccessibilityRole::GenericContainer);
    EXPECT_EQ(find(tree, "picker")->role, AccessibilityRole::ColorWell);
    EXPECT_EQ(find(tree, "window")->role, AccessibilityRole::Dialog);
    for (const std::string_view id : {"font", "close"})
        EXPECT_EQ(find(tree, id)->role, AccessibilityRole::Button) << id;
}

TEST(Accessibility, ALabelBrokenOntoLinesReadsAsOneLine) {
    const ViewNode root =
        node(Column{}, {sized(named("label", node(Label{.text = "Escala de\ntransformaci\xc3\xb3n"})), 100, 40),
                        sized(named("slider", node(Slider{.label = "Opacidad del \r\n texto"})), 100, 20),
                        sized(named("spaced", node(Label{.text = "Keeps  its\tspaces\n"})), 100, 20)});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), {});
    EXPECT_EQ(find(tree, "label")->label, "Escala de transformaci\xc3\xb3n");
    EXPECT_EQ(find(tree, "slider")->label, "Opacidad del texto");
    EXPECT_EQ(find(tree, "spaced")->label, "Keeps  its\tspaces");
}

// A button's `selected` flag is told as what it means: the choice made of a set, a toggle that is on, an item that is
// selected, or nothing when it only marks the button to press.
TEST(Accessibility, AButtonTellsWhatItsSelectionMeans) {
    const struct {
        SelectedMeans means;
        AccessibilityRole role;
        std::optional<bool> toggled, selected;
    } cases[] = {
        {SelectedMeans::Highlight, AccessibilityRole::Button, std::nullopt, std::nullopt},
        {SelectedMeans::Checked, AccessibilityRole::RadioButton, true, std::nullopt},
        {SelectedMeans::Toggle, AccessibilityRole::CheckBox, true, std::nullopt},
        {SelectedMeans::Selected, AccessibilityRole::Button, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const ViewNode button =
            named("button", node(Button{.selected = true, .selected_means = c.means, .name = "PNG"}));
        const AccessibilityTree tree = build_accessibility_nodes(lay_out(node(Column{}, {sized(button, 60, 24)})), {});
        const AccessibilityNode& told = *find(tree, "button");
        EXPECT_EQ(told.role, c.role) << static_cast<int>(c.means);
        EXPECT_EQ(told.toggled, c.toggled) << static_cast<int>(c.means);
        EXPECT_EQ(told.selected, c.selected) << static_cast<int>(c.means);
    }
}

// The playhead one frame of 1/60 s in is read as the timeline prints it, 0.02, and so is a slider's value.
TEST(Accessibility, APlayheadAndASliderReadAtThePrecisionOfTheirStep) {
    const float frame = 1.0f / 60;
    const ViewNode root =
        node(Column{}, {sized(named("ruler", node(TimelineRuler{.value = frame, .max = 10, .step = frame})), 200, 42),
                        sized(named("slider", node(Slider{.value = 1.0f / 3, .max = 1, .step = 0.01f})), 100, 20)});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), {});
    EXPECT_THAT(find(tree, "ruler")->numeric_value, Optional(0.02f));
    EXPECT_THAT(find(tree, "slider")->numeric_value, Optional(0.33f));
}

// A clip's end, 210 frames of 1/30 s, sums to 7.0000005 in single precision; the timeline prints hundredths.
TEST(Accessibility, ARangeReadsAtThePrecisionOfItsStep) {
    const float frame = 1.0f / 30;
    float end = 0;
    for (int step = 0; step < 210; ++step) end += frame;
    ASSERT_NE(end, 7.0f);
    const struct {
        float step, start, end;
        ValueSpan read;
    } cases[] = {
        {frame, 0, end, {0, 7}},
        {frame, 106 * frame, 200 * frame, {3.53f, 6.67f}},
        {0.25f, 0.25f, 1.75f, {0.25f, 1.75f}},
        {1, 2, 9, {2, 9}},
    };
    for (const auto& c : cases) {
        const ViewNode root = node(
            Column{},
            {sized(named("bar", node(AnimationRangeBar{.start = c.start, .end = c.end, .max = 10, .step = c.step})),
                   200, 24)});
        const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), {});
        EXPECT_THAT(find(tree, "bar")->range_value, Optional(c.read)) << "step " << c.step;
    }
}

} // namespace
} // namespace corvane::ui
