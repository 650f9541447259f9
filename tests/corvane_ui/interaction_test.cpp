#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

/// A slider 0..10 with step 3, 114 wide so that its track is 100 pixels from x 7, above two buttons.
ViewNode controls() {
    Button draggable{.draggable = true, .name = "Layer"};
    return node(Column{}, {sized(named("slider", node(Slider{.value = 0, .min = 0, .max = 10, .step = 3})), 114, 20),
                           sized(named("first", node(draggable)), 100, 20),
                           sized(named("second", node(Button{.droppable = true, .name = "Group"})), 100, 40)});
}

TEST(Pointer, PressingASliderJumpsToThePointerAndReleasingCommits) {
    Frames frames;
    const UiLayout layout = lay_out(controls());
    const InteractionOutput middle = frames.run(layout, {pressed_at(57, 10)});
    const WidgetState& slider = state_of(middle, "slider");
    EXPECT_THAT(slider.value, Optional(6.0f));
    EXPECT_TRUE(slider.press_started && slider.drag_started && slider.changed && slider.pressed);

    const InteractionOutput end = frames.run(layout, {moved(107, 10), released_at(107, 10)});
    EXPECT_THAT(state_of(end, "slider").value, Optional(10.0f)) << "the far end gives the maximum, not 9";
    EXPECT_TRUE(state_of(end, "slider").committed);
    EXPECT_FALSE(state_of(end, "slider").clicked);
}

TEST(Pointer, ClicksCountAsDoubleWithinTimeAndDistance) {
    Frames frames;
    const UiLayout layout = lay_out(controls());
    const auto click = [&](double time, float x) {
        frames.time = time - 1.0 / 60;
        return state_of(frames.run(layout, {pressed_at(x, 30), released_at(x, 30)}), "first");
    };
    EXPECT_TRUE(click(1.0, 50).clicked);
    const WidgetState second = click(1.4, 53);
    EXPECT_TRUE(second.clicked && second.double_clicked);
    EXPECT_FALSE(click(1.81, 53).double_clicked);

    const InteractionOutput elsewhere = frames.run(layout, {pressed_at(50, 30), released_at(50, 50)});
    EXPECT_TRUE(state_of(elsewhere, "first").released);
    EXPECT_FALSE(state_of(elsewhere, "first").clicked);
}

TEST(Pointer, ADragBeginsAfterFourPixelsAndDropsOnAButton) {
    Frames frames;
    const UiLayout layout = lay_out(controls());
    const InteractionOutput short_move = frames.run(layout, {pressed_at(50, 30), moved(53, 30)});
    EXPECT_FALSE(state_of(short_move, "first").drag_started);
    const InteractionOutput started = frames.run(layout, {moved(54, 30)});
    EXPECT_TRUE(state_of(started, "first").drag_started);
    EXPECT_EQ(state_of(started, "first").drag_position, (UiVec2{54, 30}));

    const InteractionOutput hovering = frames.run(layout, {moved(50, 49)});
    EXPECT_EQ(state_of(hovering, "second").drop_placement, DropPlacement::Before) << "9 of 40 pixels down";
    const InteractionOutput dropped = frames.run(layout, {released_at(50, 50)});
    EXPECT_EQ(state_of(dropped, "first").drop_target, WidgetId::named("second"));
    EXPECT_EQ(state_of(dropped, "first").drop_placement, DropPlacement::Inside) << "10 of 40";
    EXPECT_TRUE(state_of(dropped, "first").committed);

    frames.run(layout, {pressed_at(50, 30), moved(60, 30), key(KeyKind::Escape)});
    const InteractionOutput cancelled = frames.run(layout, {released_at(50, 50)});
    EXPECT_FALSE(state_of(cancelled, "first").released);
    EXPECT_EQ(state_of(cancelled, "first").drop_target, std::nullopt);
}

TEST(Pointer, LosingTheWindowFocusEndsAPress) {
    Frames frames;
    const UiLayout layout = lay_out(controls());
    frames.run(layout, {pressed_at(57, 10), input::WindowFocus{false}});
    const InteractionOutput released = frames.run(layout, {released_at(57, 10)});
    EXPECT_FALSE(state_of(released, "slider").committed);
}

// A file dialog takes the keyboard from the window while it is up; the keys go on where they were once it closes,
// as they do when the user comes back from another program, unless a click moves them or what had them is gone. A
// control greyed for a while, as the export button while the export it started runs, takes them back when it can:
// the export greys its button before the window hears that the dialog took the keyboard.
TEST(Keyboard, TheFocusComesBackToWhatCouldNotKeepIt) {
    const UiLayout layout = lay_out(controls());
    const auto with_second = [](bool enabled) {
        return lay_out(
            node(Column{}, {sized(named("slider", node(Slider{})), 114, 20),
                            sized(named("second", node(Button{.enabled = enabled, .name = "Group"})), 100, 40)}));
    };
    const UiLayout without_second = lay_out(node(Column{}, {sized(named("slider", node(Slider{})), 114, 20)}));
    const UiLayout greyed = with_second(false), usable = with_second(true);
    const input::WindowFocus left{false}, back{true};
    const InputEvent pressed = key(KeyKind::Enter);
    const std::vector<InputEvent> click_on_nothing = {pressed_at(300, 200), released_at(300, 200)};
    const struct {
        std::string_view what;
        std::vector<InputEvent> away, coming_back;
        std::vector<const UiLayout*> back_in;
        std::optional<WidgetId> focus;
    } cases[] = {
        // clang-format off
        {"a dialog that closed",      {left},       {back},    {&layout},                  WidgetId::named("second")},
        {"a dialog within one frame", {left, back}, {},        {&layout},                  WidgetId::named("second")},
        {"a click back in",           {left},       {back, pressed_at(50, 30), released_at(50, 30)}, {&layout},
                                                                                           WidgetId::named("first")},
        {"the control gone",          {left},       {back},    {&without_second, &layout}, WidgetId::named("slider")},
        {"greyed a while",            {left},       {back},    {&greyed, &greyed, &usable}, WidgetId::named("second")},
        {"greyed by its own press",   {pressed},    {},        {&greyed, &usable},         WidgetId::named("second")},
        {"a click while it is greyed", {pressed},   click_on_nothing, {&greyed, &usable},  std::nullopt},
        // clang-format on
    };
    for (const auto& c : cases) {
        Frames frames;
        frames.run(layout, {key(KeyKind::Tab, shift)});
        ASSERT_EQ(frames.state.focus, WidgetId::named("second")) << c.what;
        ASSERT_TRUE(frames.state.focus_visible) << c.what;
        frames.run(layout, c.away);
        for (std::size_t frame = 0; frame < c.back_in.size(); ++frame)
            frames.run(*c.back_in[frame], frame == 0 ? c.coming_back : std::vector<InputEvent>{});
        EXPECT_EQ(frames.state.focus, c.focus) << c.what;
        EXPECT_EQ(frames.state.focus && frames.state.focus_visible, c.focus && c.focus != WidgetId::named("first"))
            << c.what << ": a ring but where a click put the focus";
    }
}

TEST(Scrolling, InnerContainersTakeWhatTheyCanAndPassTheRestOutwards) {
    const auto scroller = [](std::string_view id, float height, ViewNode content) {
        return sized(named(id, node(Scroll{}, {std::move(content)})), 100, height);
    };
    ViewNode button = sized(named("deep", node(Button{.name = "x"})), 100, 130);
    ViewNode inner = scroller("inner", 100, std::move(button));
    ViewNode tall = node(Column{}, {std::move(inner), sized(node(Spacer{}), 100, 300)});
    const ViewNode root = node(Column{}, {scroller("outer", 200, std::move(tall))});

    Frames frames;
    UiLayout layout = lay_out(root);
    frames.run(layout, {moved(50, 50)});
    const InteractionOutput output = frames.run(layout, {input::Scroll{{0, -100}}});
    EXPECT_TRUE(output.scrolled);
    EXPECT_EQ(state_of(output, "inner").scroll_delta, (UiVec2{0, -30}));
    EXPECT_EQ(state_of(output, "outer").scroll_delta, (UiVec2{0, -70}));
    EXPECT_EQ(state_of(output, "deep").scroll_delta, (UiVec2{0, 0}));
    EXPECT_EQ(frames.state.memory.stored_scroll_offset(WidgetId::named("outer")), 70);

    layout = lay_out(root, {0, 0, 400, 300}, stored_scroll_offsets(frames.state));
    EXPECT_EQ(node_of(layout, "inner").rect.y0, -70);
}

TEST(Keyboard, TabWalksTheStopsAndWraps) {
    Frames frames;
    const UiLayout layout = lay_out(controls());
    frames.run(layout, {key(KeyKind::Tab)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("slider"));
    frames.run(layout, {key(KeyKind::Tab, shift)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("second")) << "back from the first wraps to the last";
    frames.run(layout, {key(KeyKind::Tab)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("slider"));
    const InteractionOutput stepped = frames.run(layout, {key(KeyKind::ArrowRight), key(KeyKind::ArrowRight)});
    EXPECT_THAT(state_of(stepped, "slider").value, Optional(6.0f));
    EXPECT_TRUE(state_of(stepped, "slider").committed);
}

// A handle beside two buttons: the pointer drags it and a click may focus it, but Tab passes over it.
TEST(Keyboard, TabPassesOverAControlThatServesThePointerAlone) {
    const auto button = [](std::string_view id, float x, bool pointer_only) {
        return sized(placed(named(id, node(Button{.pointer_only = pointer_only, .name = std::string(id)})), x, 0), 40,
                     40);
    };
    const UiLayout layout =
        lay_out(node(Overlay{}, {button("first", 0, false), button("handle", 50, true), button("last", 100, false)}));
    Frames frames;
    const InteractionOutput clicked = frames.run(layout, {pressed_at(70, 20), released_at(70, 20)});
    EXPECT_TRUE(state_of(clicked, "handle").clicked);
    for (const auto& [backwards, next] : {std::pair{false, "last"}, std::pair{true, "first"}}) {
        frames.state.focus = WidgetId::named("handle");
        frames.run(layout, {key(KeyKind::Tab, backwards ? shift : ModifierFlags{})});
        EXPECT_EQ(frames.state.focus, WidgetId::named(next)) << "backwards " << backwards;
    }
    frames.run(layout, {key(KeyKind::Tab)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("last")) << "from the first, the handle is passed over";
    EXPECT_THAT(build_accessibility_nodes(layout, {}).nodes.front().children,
                ElementsAre(WidgetId::named("first"), WidgetId::named("last")));
}

TEST(Memory, EntriesLastSixHundredFramesWithoutUse) {
    Frames frames;
    frames.state.memory.scroll_offset_memory(WidgetId::named("list")) = 40;
    const UiLayout with_scroll =
        lay_out(node(Column{}, {sized(named("list", node(Scroll{}, {sized(node(Spacer{}), 10, 500)})), 100, 100)}),
                {0, 0, 400, 300}, stored_scroll_offsets(frames.state));
    const UiLayout without = lay_out(node(Column{}));
    frames.run(with_scroll);
    for (int frame = 0; frame < 600; ++frame) frames.run(without);
    EXPECT_EQ(frames.state.memory.stored_scroll_offset(WidgetId::named("list")), 40);
    frames.run(without);
    EXPECT_EQ(frames.state.memory.stored_scroll_offset(WidgetId::named("list")), 0);
}

TEST(ColorPickers, AGreyKeepsTheHueLastSeen) {
    const auto picker = [](Rgba color) {
        return node(Column{},
                    {sized(named("picker", node(ColorPicker{.color = color, .show_alpha = false})), 100, 100)});
    };
    Frames frames;
    frames.run(lay_out(picker({0, 1, 0, 1})));
    const InteractionOutput grey = frames.run(lay_out(picker({0.5f, 0.5f, 0.5f, 1})));
    EXPECT_THAT(state_of(grey, "picker").hue, Optional(testing::FloatNear(1.0f / 3, 1e-6)));
    // Dragging the saturation of the grey starts from that hue, not from red.
    const InteractionOutput dragged = frames.run(lay_out(picker({0.5f, 0.5f, 0.5f, 1})), {pressed_at(98, 2)});
    const Rgba color = *state_of(dragged, "picker").color;
    EXPECT_GT(color.g, 0.9f);
    EXPECT_LT(color.r, 0.1f);
}

} // namespace
} // namespace corvane::ui
