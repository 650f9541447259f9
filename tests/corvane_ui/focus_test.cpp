#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "corvane_ui/interaction/hit_test.hpp"
#include "corvane_ui/interaction/window_stack.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::ElementsAre;

ViewNode button(std::string_view id, Button payload = {}) {
    payload.name = std::string(id);
    return sized(named(id, node(payload)), 100, 20);
}

ViewNode field(std::string_view id, TextField payload = {}) {
    payload.label = std::string(id);
    return sized(named(id, node(payload)), 100, 20);
}

std::optional<WidgetId> optional_id(std::optional<std::string_view> id) {
    return id ? std::optional(WidgetId::named(*id)) : std::nullopt;
}

ViewNode scope(std::string_view id, FocusScopeKind kind, std::optional<std::string_view> escape,
               std::vector<ViewNode> children, std::optional<std::string_view> default_button = std::nullopt) {
    ViewNode view = named(id, node(Column{}, std::move(children)));
    view.style.focus_scope = FocusScope{kind, optional_id(escape), optional_id(default_button)};
    return view;
}

/// The ids that Tab visits from where the focus is, `count` presses on.
std::vector<std::string> tabbing(Frames& frames, const UiLayout& layout, int count, ModifierFlags held = {}) {
    std::vector<std::string> visited;
    for (int press = 0; press < count; ++press) {
        frames.run(layout, {key(KeyKind::Tab, held)});
        const LayoutNode* focused = frames.state.focus ? layout.find(*frames.state.focus) : nullptr;
        const auto* pressable = focused ? focused->as<Button>() : nullptr;
        visited.push_back(pressable ? pressable->name : focused ? focused->as<TextField>()->label : "-");
    }
    return visited;
}

TEST(FocusScopes, AMenuTakesTheFocusAtItsChoiceGoesRoundByArrowsAndGivesItBack) {
    const ViewNode closed = node(Column{}, {button("trigger"), button("after")});
    const ViewNode open = node(Column{}, {button("trigger"), button("after"),
                                          scope("list", FocusScopeKind::Menu, "trigger",
                                                {button("one"), button("two", {.selected = true}), button("three")})});
    Frames frames;
    frames.run(lay_out(closed), {key(KeyKind::Tab)});
    const UiLayout layout = lay_out(open);
    const InteractionOutput opened = frames.run(layout);
    EXPECT_EQ(frames.state.focus, WidgetId::named("two"));
    EXPECT_TRUE(state_of(opened, "trigger").focus_lost && state_of(opened, "two").focus_gained);
    EXPECT_TRUE(state_of(opened, "two").focus_visible) << "opened from the keyboard";

    frames.run(layout, {key(KeyKind::ArrowDown), key(KeyKind::ArrowDown)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("one")) << "down from the last goes round to the first";
    EXPECT_THAT(tabbing(frames, layout, 3), ElementsAre("two", "three", "one")) << "Tab stays in the list";
    frames.run(layout, {key(KeyKind::End)});
    const InteractionOutput chosen = frames.run(layout, {key(KeyKind::Enter)});
    EXPECT_TRUE(state_of(chosen, "three").clicked);

    const InteractionOutput escaped = frames.run(layout, {key(KeyKind::Escape)});
    EXPECT_TRUE(state_of(escaped, "trigger").clicked) << "Escape closes the list as its trigger would";
    frames.run(lay_out(closed));
    EXPECT_EQ(frames.state.focus, WidgetId::named("trigger")) << "the list went, and the focus went back";
}

TEST(FocusScopes, ArrowsAcrossAMenuOpenAndCloseItsSubmenusAndDoNothingElse) {
    // The main menu, with "new" opening a submenu beside it, closed and open.
    const auto main_menu = [](bool submenu_open) {
        std::vector<ViewNode> items{button("open"), button("new", {.opens_submenu = true}), button("save")};
        if (submenu_open)
            items.push_back(scope("submenu", FocusScopeKind::Menu, "new", {button("project"), button("template")}));
        return node(Column{}, {button("toggle"), scope("menu", FocusScopeKind::Menu, "toggle", std::move(items))});
    };
    const UiLayout closed = lay_out(main_menu(false));
    const UiLayout open = lay_out(main_menu(true));
    Frames frames;
    frames.run(closed);
    ASSERT_EQ(frames.state.focus, WidgetId::named("open"));
    const InteractionOutput across = frames.run(closed, {key(KeyKind::ArrowRight), key(KeyKind::ArrowLeft)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("open")) << "an item without a submenu and a menu of its own";
    EXPECT_FALSE(state_of(across, "open").clicked || state_of(across, "toggle").clicked);

    frames.run(closed, {key(KeyKind::ArrowDown)});
    EXPECT_TRUE(state_of(frames.run(closed, {key(KeyKind::ArrowRight)}), "new").clicked) << "Right opens it";
    frames.run(open);
    EXPECT_EQ(frames.state.focus, WidgetId::named("project")) << "and it takes the focus";
    frames.run(open, {key(KeyKind::ArrowRight), key(KeyKind::ArrowDown)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("template"));
    const InteractionOutput left = frames.run(open, {key(KeyKind::ArrowLeft)});
    EXPECT_TRUE(state_of(left, "new").clicked) << "Left closes it as its item does";
    EXPECT_EQ(frames.state.focus, WidgetId::named("new")) << "and goes back to that item";
    frames.run(closed);
    EXPECT_EQ(frames.state.focus, WidgetId::named("new"));

    // A submenu the pointer opened: Right takes the focus into it.
    frames.run(open);
    frames.run(open, {key(KeyKind::ArrowLeft)});
    ASSERT_EQ(frames.state.focus, WidgetId::named("new"));
    const InteractionOutput into = frames.run(open, {key(KeyKind::ArrowRight)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("project"));
    EXPECT_FALSE(state_of(into, "new").clicked) << "which stays open";
}

TEST(FocusScopes, AMenuOfItemsSideBySideGoesRoundByLeftAndRight) {
    const UiLayout layout = lay_out(
        node(Column{}, {button("trigger"), scope("actions", FocusScopeKind::Menu, "trigger",
                                                 {node(Row{}, {button("copy"), button("cut"), button("paste")})})}));
    Frames frames;
    frames.run(layout);
    ASSERT_EQ(frames.state.focus, WidgetId::named("copy"));
    frames.run(layout, {key(KeyKind::ArrowRight), key(KeyKind::ArrowRight), key(KeyKind::ArrowRight)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("copy")) << "round from the last to the first";
    frames.run(layout, {key(KeyKind::ArrowLeft)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("paste"));
    frames.run(layout, {key(KeyKind::ArrowDown), key(KeyKind::ArrowUp)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("paste")) << "across the row there is nothing";
}

TEST(FocusScopes, AModalWindowKeepsTabAndEscapeToItself) {
    Button backdrop{.pointer_only = true};
    const ViewNode root = node(
        Column{}, {button("behind"), button("catcher", backdrop),
                   scope("dialog", FocusScopeKind::Modal, "cancel", {field("name"), button("cancel"), button("ok")})});
    Frames frames;
    const UiLayout layout = lay_out(root);
    frames.run(layout);
    EXPECT_EQ(frames.state.focus, WidgetId::named("name"));
    EXPECT_THAT(tabbing(frames, layout, 3), ElementsAre("cancel", "ok", "name"));
    EXPECT_THAT(tabbing(frames, layout, 2, shift), ElementsAre("ok", "cancel"));

    frames.run(layout, {pressed_at(50, 10), released_at(50, 10)});
    ASSERT_EQ(frames.state.focus, WidgetId::named("behind")) << "the pointer still reaches behind";
    EXPECT_THAT(tabbing(frames, layout, 1), ElementsAre("name")) << "but Tab goes back into the window";
    EXPECT_FALSE(node_of(layout, "catcher").is_tab_stop());

    const InteractionOutput escaped = frames.run(layout, {character("x"), key(KeyKind::Escape)});
    EXPECT_TRUE(state_of(escaped, "cancel").clicked) << "Escape in a field leaves it and cancels the window";
    EXPECT_FALSE(state_of(escaped, "name").committed);
}

TEST(FocusScopes, EnterThatCommitsAFieldPressesTheDefaultButtonOfItsWindow) {
    struct Case {
        std::string_view what;
        FocusScopeKind kind;
        bool multiline;
        bool search;
        bool can_press;
        ModifierFlags held;
        bool pressed;
    };
    constexpr ModifierFlags control{.control = true};
    const Case cases[] = {
        {"Enter in a dialog's field", FocusScopeKind::Modal, false, false, true, {}, true},
        {"Enter in a window that leaves the rest usable", FocusScopeKind::Window, false, false, true, {}, true},
        {"Enter while the default button cannot be pressed", FocusScopeKind::Modal, false, false, false, {}, false},
        {"Enter in a field of several lines types a line feed", FocusScopeKind::Modal, true, false, true, {}, false},
        {"Ctrl+Enter there, which commits it", FocusScopeKind::Modal, true, false, true, control, true},
        {"Enter in a search, which ends its edit alone", FocusScopeKind::Window, false, true, true, {}, false},
        {"the same in a dialog", FocusScopeKind::Modal, false, true, true, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const UiLayout layout = lay_out(node(
            Column{}, {button("behind"), scope("dialog", test.kind, "cancel",
                                               {field("name", {.multiline = test.multiline, .search = test.search}),
                                                button("cancel"), button("create", {.enabled = test.can_press})},
                                               "create")}));
        Frames frames;
        frames.run(layout);
        ASSERT_EQ(frames.state.focus, WidgetId::named("name")) << "the window gave its field the focus";
        const InteractionOutput entered = frames.run(layout, {input::Text{"Poster"}, key(KeyKind::Enter, test.held)});
        const WidgetState* create = entered.states.find(WidgetId::named("create"));
        EXPECT_EQ(create && create->clicked, test.pressed);
        EXPECT_FALSE(state_of(entered, "cancel").clicked);
        if (test.search) {
            EXPECT_TRUE(state_of(entered, "name").committed) << "the query is kept";
        }
        if (!test.pressed) continue;
        EXPECT_TRUE(state_of(entered, "name").committed);
        EXPECT_EQ(state_of(entered, "name").text, "Poster") << "the field's text goes with the press";
        EXPECT_EQ(frames.state.focus, WidgetId::named("create")) << "as a press of it by the keys leaves it";
    }

    const UiLayout plain = lay_out(node(Column{}, {field("name"), button("create")}));
    Frames frames;
    frames.run(plain, {key(KeyKind::Tab)});
    const InteractionOutput outside = frames.run(plain, {key(KeyKind::Enter)});
    EXPECT_TRUE(state_of(outside, "name").committed);
    EXPECT_FALSE(state_of(outside, "create").clicked) << "a field in no window presses nothing";
}

TEST(FocusScopes, AFieldTheKeyboardMovesIntoHasItsTextSelected) {
    const UiLayout layout = lay_out(node(Column{}, {button("before"), field("name", {.value = "Untitled"}),
                                                    field("notes", {.value = "Line", .multiline = true})}));
    Frames frames;
    frames.run(layout, {key(KeyKind::Tab), key(KeyKind::Tab)});
    EXPECT_EQ(state_of(frames.run(layout, {input::Text{"Poster"}}), "name").text, "Poster")
        << "what is typed replaces the text";
    frames.run(layout, {key(KeyKind::Tab)});
    EXPECT_EQ(state_of(frames.run(layout, {input::Text{"s"}}), "notes").text, "Lines")
        << "a field of several lines keeps its text";
}

// Enter or Escape in a field of a panel lets go of the keyboard, as the document keys want; the next Tab goes on from
// the field rather than from the window's first control, unless a click has put the focus elsewhere since.
TEST(FocusScopes, TabGoesOnFromWhatTheKeyboardLetGoOf) {
    const UiLayout layout = lay_out(node(Column{}, {button("first"), field("size"), button("after"), button("last")}));
    const struct {
        std::string_view what;
        std::vector<InputEvent> let_go;
        ModifierFlags held;
        std::string_view reached;
    } cases[] = {
        {"Enter that commits the field", {input::Text{"48"}, key(KeyKind::Enter)}, {}, "after"},
        {"Shift+Tab after it", {input::Text{"48"}, key(KeyKind::Enter)}, shift, "first"},
        {"Escape that undoes the field's edit", {input::Text{"4"}, key(KeyKind::Escape)}, {}, "after"},
        {"Escape on a button", {key(KeyKind::Tab), key(KeyKind::Escape)}, {}, "last"},
        {"a click on nothing since", {key(KeyKind::Enter), pressed_at(300, 250), released_at(300, 250)}, {}, "first"},
    };
    for (const auto& c : cases) {
        Frames frames;
        frames.run(layout, {key(KeyKind::Tab), key(KeyKind::Tab)});
        ASSERT_EQ(frames.state.focus, WidgetId::named("size")) << c.what;
        frames.run(layout, c.let_go);
        EXPECT_EQ(frames.state.focus, std::nullopt) << c.what << ": the keyboard is let go of";
        EXPECT_THAT(tabbing(frames, layout, 1, c.held), ElementsAre(c.reached)) << c.what;
    }
}

TEST(FocusScopes, TheFocusThatGoesWithAWindowOrAViewGoesToTheFirstControl) {
    const UiLayout editor = lay_out(node(Column{}, {button("menu"), button("layers")}));
    Frames frames;
    frames.run(lay_out(node(Column{}, {button("hub_first"), button("new")})), {key(KeyKind::Tab), key(KeyKind::Tab)});
    ASSERT_EQ(frames.state.focus, WidgetId::named("new"));
    frames.run(lay_out(
        node(Column{}, {button("hub_first"), button("new"),
                        scope("dialog", FocusScopeKind::Modal, "cancel", {button("cancel"), button("create")})})));
    ASSERT_EQ(frames.state.focus, WidgetId::named("create"));
    frames.run(editor);
    EXPECT_EQ(frames.state.focus, WidgetId::named("menu")) << "the dialog's opener went with it";

    Frames pointer;
    const UiLayout notice =
        lay_out(node(Column{}, {button("menu"), scope("notice", FocusScopeKind::Window, "close", {button("close")})}));
    pointer.run(notice, {pressed_at(200, 200), released_at(200, 200)});
    ASSERT_FALSE(pointer.state.focus);
    pointer.run(editor);
    EXPECT_FALSE(pointer.state.focus) << "a window that goes without the focus leaves it alone";

    Frames views;
    const UiLayout hub = lay_out(node(Column{}, {button("hub_first"), button("card")}));
    show_view(views.state, WidgetId::named("hub"));
    views.run(hub, {key(KeyKind::Tab), key(KeyKind::Tab)});
    ASSERT_EQ(views.state.focus, WidgetId::named("card"));
    show_view(views.state, WidgetId::named("hub"));
    views.run(editor);
    EXPECT_FALSE(views.state.focus) << "the same view, of which a control went";
    show_view(views.state, WidgetId::named("workspace"));
    const InteractionOutput shown = views.run(editor);
    EXPECT_EQ(views.state.focus, WidgetId::named("menu")) << "a new view gives its first control the focus";
    EXPECT_TRUE(state_of(shown, "menu").focus_gained);
}

TEST(FocusScopes, TheWindowComingBackGivesTheFocusBack) {
    const UiLayout layout = lay_out(node(Column{}, {button("menu"), button("export")}));
    Frames frames;
    frames.run(layout, {key(KeyKind::Tab), key(KeyKind::Tab)});
    frames.run(layout, {input::WindowFocus{false}});
    EXPECT_FALSE(frames.state.focus) << "as a system dialog, such as where to save, opens";
    frames.run(layout, {input::WindowFocus{true}});
    EXPECT_EQ(frames.state.focus, WidgetId::named("export")) << "back to the button that opened it";

    frames.run(layout, {input::WindowFocus{false}});
    frames.run(lay_out(node(Column{}, {button("menu"), button("layers")})), {input::WindowFocus{true}});
    EXPECT_EQ(frames.state.focus, WidgetId::named("menu")) << "the button gone, to the first control";
}

TEST(FocusScopes, AWindowThatLeavesTheRestUsableIsReachedFirst) {
    const ViewNode without = node(Column{}, {field("typing"), button("a"), button("b")});
    const ViewNode with =
        node(Column{},
             {field("typing"), button("a"), button("b"),
              scope("export", FocusScopeKind::Window, "close", {button("close"), button("format"), button("start")})});
    Frames frames;
    frames.run(lay_out(without), {key(KeyKind::Tab), character("t")});
    const UiLayout layout = lay_out(with);
    frames.run(layout);
    EXPECT_EQ(frames.state.focus, WidgetId::named("typing")) << "a text being typed keeps its field";

    Frames fresh;
    fresh.run(lay_out(without), {key(KeyKind::Tab), key(KeyKind::Tab)});
    fresh.run(layout);
    EXPECT_EQ(fresh.state.focus, WidgetId::named("format")) << "its first control but the one that closes it";
    EXPECT_THAT(tabbing(fresh, layout, 5), ElementsAre("start", "typing", "a", "b", "close"));
    const InteractionOutput escaped = fresh.run(layout, {key(KeyKind::Escape)});
    EXPECT_TRUE(state_of(escaped, "close").clicked);
}

TEST(FocusScopes, TheKeyboardScrollsWhatItFocusesIntoView) {
    // A list 100 high of ten buttons 30 high, below a button outside it, and a virtual list of rows 20 high.
    std::vector<ViewNode> rows;
    for (int row = 0; row < 10; ++row) rows.push_back(sized(button("row" + std::to_string(row)), 100, 30));
    ViewNode list = sized(named("list", node(Scroll{}, {node(Column{}, std::move(rows))})), 100, 100);
    std::vector<ViewNode> items;
    for (int item = 40; item < 46; ++item) items.push_back(button("item" + std::to_string(item)));
    ViewNode virtual_list = sized(
        named("layers", node(VirtualList{.item_count = 100, .item_extent = 20, .first_item = 40}, std::move(items))),
        100, 60);
    const ViewNode root = node(Column{}, {button("top"), std::move(list), std::move(virtual_list), button("end")});

    const UiLayout layout = lay_out(root);
    Frames frames;
    const InteractionOutput back = frames.run(layout, {key(KeyKind::Tab), key(KeyKind::Tab, shift)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("end"));
    EXPECT_FALSE(back.scrolled) << "what shows already moves nothing";
    EXPECT_TRUE(frames.run(layout, {key(KeyKind::Tab, shift)}).scrolled);
    EXPECT_EQ(frames.state.focus, WidgetId::named("item45"));
    EXPECT_FLOAT_EQ(frames.state.memory.stored_scroll_offset(WidgetId::named("layers")), 863)
        << "the last laid-out row, 900 to 920 down the list, with its ring, in the 60 that show";

    Frames reader;
    reader.run(layout, {input::AccessibilityAction{.target = WidgetId::named("row9")}});
    EXPECT_FLOAT_EQ(reader.state.memory.stored_scroll_offset(WidgetId::named("list")), 200)
        << "a screen reader's focus too, as far as the list goes";
    reader.run(layout, {pressed_at(50, 115), released_at(50, 115)});
    EXPECT_EQ(reader.state.focus, WidgetId::named("row3"));
    EXPECT_FLOAT_EQ(reader.state.memory.stored_scroll_offset(WidgetId::named("list")), 0)
        << "a click on a row that shows only in part scrolls nothing";
}

/// A list of 100 rows 20 high, of which it builds the six from `first`, between two buttons. `prefix` names the rows.
UiLayout listed(std::uint64_t first, std::uint64_t count = 100, std::string_view prefix = "item") {
    std::vector<ViewNode> rows;
    for (std::uint64_t item = first; item < std::min(first + 6, count); ++item)
        rows.push_back(button(std::string(prefix) + std::to_string(item)));
    ViewNode list = sized(named("layers", node(VirtualList{.item_count = count, .item_extent = 20, .first_item = first},
                                               std::move(rows))),
                          100, 60);
    return lay_out(node(Column{}, {button("before"), std::move(list), button("after")}));
}

TEST(ListedFocus, StaysWithItsItemWhileTheListScrollsItsRowAway) {
    const UiLayout top = listed(0);
    const UiLayout further = listed(40);
    Frames frames;
    frames.run(top, {input::AccessibilityAction{.target = WidgetId::named("item2")}});
    const InteractionOutput away = frames.run(further);
    EXPECT_EQ(frames.state.focus, WidgetId::named("item2"));
    const AccessibilityTree tree = build_accessibility_nodes(further, away.states, frames.state.focus);
    EXPECT_EQ(tree.focus, WidgetId::named("item2")) << "the screen reader's focus does not move";
    EXPECT_TRUE(std::ranges::none_of(tree.nodes, &AccessibilityNode::focused));

    const InteractionOutput back = frames.run(top);
    EXPECT_TRUE(state_of(back, "item2").focused);
    EXPECT_FALSE(state_of(back, "item2").focus_gained) << "it never lost it";

    // Tab goes on from where the row stands in the list: above the rows built, before all of them; below, after.
    frames.run(further);
    EXPECT_THAT(tabbing(frames, further, 1), ElementsAre("item40"));
    frames.run(top, {input::AccessibilityAction{.target = WidgetId::named("item2")}});
    frames.run(further);
    EXPECT_THAT(tabbing(frames, further, 1, shift), ElementsAre("before"));
    frames.run(further, {input::AccessibilityAction{.target = WidgetId::named("item43")}});
    frames.run(top);
    EXPECT_THAT(tabbing(frames, top, 1), ElementsAre("after"));
    frames.run(further, {input::AccessibilityAction{.target = WidgetId::named("item43")}});
    frames.run(top);
    EXPECT_THAT(tabbing(frames, top, 1, shift), ElementsAre("item5"));
}

TEST(ListedFocus, GoesWithAnItemThatIsNoLongerThere) {
    struct Case {
        const char* what;
        UiLayout later;
    };
    Case cases[] = {
        {"the list is shorter than the item's place", listed(0, 2)},
        {"the list builds the item's place with another row", listed(0, 100, "other")},
    };
    for (Case& gone : cases) {
        Frames frames;
        frames.run(listed(0), {input::AccessibilityAction{.target = WidgetId::named("item2")}});
        frames.run(gone.later);
        // The list keeps no place for it: the stop that followed it takes the focus, as after any control that went.
        EXPECT_EQ(frames.state.focus, WidgetId::named("after")) << gone.what;
        EXPECT_FALSE(frames.state.focus_in_list) << gone.what;
    }
}

TEST(WindowStack, AWindowComesAboveThoseOpenedBeforeItAndADialogAboveEveryWindow) {
    // Every window lies over the same place; the list of a menu lies beside them.
    const auto window = [](std::string_view id, FocusScopeKind kind) {
        return placed(sized(scope(id, kind, std::nullopt, {button(std::string(id) + ".control")}), 200, 100), 50, 50);
    };
    const ViewNode list = placed(scope("list", FocusScopeKind::Menu, std::nullopt, {button("item")}), 300, 0);
    Frames frames;
    // Lays the layers out as the shell lists them, and tells what the pointer reaches where the windows lie.
    const auto on_top = [&](std::vector<ViewNode> layers) {
        stack_windows(layers, frames.state);
        EXPECT_EQ(layers.front().id, WidgetId::named("list")) << "what is no window keeps its place";
        const UiLayout layout = lay_out(node(Overlay{}, std::move(layers)));
        frames.run(layout);
        const auto hit = hit_test(layout, {100, 60});
        return hit ? layout.find(*hit)->as<Button>()->name : "-";
    };
    EXPECT_EQ(on_top({list, window("export", FocusScopeKind::Window)}), "export.control");
    EXPECT_EQ(on_top({list, window("preferences", FocusScopeKind::Window), window("export", FocusScopeKind::Window)}),
              "preferences.control")
        << "opened later, though listed first";
    EXPECT_EQ(frames.state.focus, WidgetId::named("preferences.control")) << "and its keys go to it";
    const std::vector<ViewNode> all{list, window("dialog", FocusScopeKind::Modal),
                                    window("preferences", FocusScopeKind::Window),
                                    window("export", FocusScopeKind::Window)};
    EXPECT_EQ(on_top(all), "dialog.control");
    EXPECT_EQ(on_top(all), "dialog.control") << "and stays there";
    EXPECT_EQ(on_top({list, window("preferences", FocusScopeKind::Window), window("export", FocusScopeKind::Window)}),
              "preferences.control")
        << "the dialog gone, the others keep their order";
}

TEST(FocusRings, ShowOverAControlsOwnBorderWhenTheKeyboardFocusedIt) {
    ViewNode bordered = button("export");
    bordered.style.border = Border{dark_paint_theme.accent_color, 1};
    ViewNode root = node(Column{}, {bordered});
    root.style.padding = Insets::all(10);
    const UiLayout layout = lay_out(root);
    const auto rings = [&](const InteractionOutput& output) {
        int count = 0;
        for (const DrawPrimitive& primitive : paint_tree(layout, output.states, dark_paint_theme).primitives) {
            const auto* shape = std::get_if<ShapePrimitive>(&primitive);
            count += shape && shape->border && shape->border->width == 2 &&
                     shape->border->color == dark_paint_theme.accent_color && shape->rect.x0 == 7;
        }
        return count;
    };
    Frames frames;
    EXPECT_EQ(rings(frames.run(layout, {key(KeyKind::Tab)})), 1);
    EXPECT_EQ(rings(frames.run(layout, {pressed_at(50, 10), released_at(50, 10)})), 0) << "a click shows none";
    EXPECT_EQ(rings(frames.run(layout, {key(KeyKind::Space)})), 1) << "until the keys work what it focused";
}

TEST(PointerOnly, IsNoTabStopAndNotExposed) {
    const UiLayout layout = lay_out(node(Column{}, {button("catcher", {.pointer_only = true}), button("item")}));
    Frames frames;
    const InteractionOutput output = frames.run(layout, {pressed_at(50, 10), released_at(50, 10)});
    EXPECT_TRUE(state_of(output, "catcher").clicked) << "it still catches clicks";
    const AccessibilityTree tree = build_accessibility_nodes(layout, output.states);
    EXPECT_THAT(tree.nodes.front().children, ElementsAre(WidgetId::named("item")));
}

} // namespace
} // namespace corvane::ui
