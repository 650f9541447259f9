#include "corvane_editor/input/canvas_shortcuts.hpp"

#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using namespace ui::input;
using ui::KeyKind;
using ui::ModifierFlags;

ui::InputEvent key(KeyKind kind, std::string text, ModifierFlags modifiers = {},
                   ui::PressState state = ui::PressState::Pressed) {
    return Key{{kind, std::move(text)}, modifiers, state};
}
ui::InputEvent character(std::string text, ModifierFlags modifiers) {
    return key(KeyKind::Character, std::move(text), modifiers);
}

constexpr ModifierFlags command{.command = true};
constexpr ModifierFlags control{.control = true};
constexpr ModifierFlags control_alt{.alt = true, .control = true};
constexpr ModifierFlags command_alt{.alt = true, .command = true};
constexpr ModifierFlags command_shift{.shift = true, .command = true};

/// The intent words of the commands, and "paste:<text>" for a paste.
std::vector<std::string> words(const std::vector<CanvasCommand>& commands) {
    std::vector<std::string> result;
    for (const CanvasCommand& command : commands) {
        if (const auto* paste = std::get_if<PasteText>(&command)) {
            result.push_back("paste:" + paste->text);
            continue;
        }
        const auto& intent = std::get<intent::Intent>(command);
        std::string word(intent::intent_name(intent));
        if (const auto* move = intent.get_if<intent::MoveSelectionInLayerOrder>())
            word += ":" + std::string(intent::layer_order_direction_words.text(move->direction));
        result.push_back(word);
    }
    return result;
}

TEST(CanvasShortcuts, TheShortcutModifierIsCommandOrControlWithoutAlt) {
    struct Case {
        ui::InputEvent event;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {character("c", command), {"copy_selection"}},
        {character("C", control), {"copy_selection"}},
        {character("c", control_alt), {}},
        {character("c", command_alt), {"copy_selection"}},
        {character("x", command_shift), {"cut_selection"}},
        {character("d", command), {"duplicate_selection"}},
        {character("g", command), {"group_selection"}},
        {character("g", command_shift), {"ungroup_selection"}},
        {character("]", command), {"move_selection_in_layer_order:forward"}},
        {character("]", command_shift), {"move_selection_in_layer_order:front"}},
        {character("[", command), {"move_selection_in_layer_order:backward"}},
        {character("[", command_shift), {"move_selection_in_layer_order:back"}},
        {character("v", command), {}},
        {character("é", command), {}},
        {character("c", {}), {}},
        {key(KeyKind::Backspace, "", command), {}},
        {key(KeyKind::Backspace, "", control), {}},
        {key(KeyKind::Backspace, "", control_alt), {"delete_selection"}},
        {key(KeyKind::Delete, "", {.shift = true}), {"delete_selection"}},
        {key(KeyKind::Delete, "", {}, ui::PressState::Released), {}},
    };
    for (const Case& test : cases) {
        const std::vector events{test.event};
        EXPECT_EQ(words(canvas_shortcut_intents(events)), test.expected);
    }
}

TEST(CanvasShortcuts, PastesKeepTheirOrderAndText) {
    const std::vector<ui::InputEvent> events{Paste{"one"}, character("d", command), Paste{""}};
    EXPECT_EQ(words(canvas_shortcut_intents(events)),
              (std::vector<std::string>{"paste:one", "duplicate_selection", "paste:"}));
}

TEST(CanvasShortcuts, TheMenuKeysWorkInEveryMode) {
    const std::vector<ui::InputEvent> events{
        character("o", command),       character("s", control),
        character("S", command_shift), character("z", command),
        character("z", command_shift), character("o", command_shift),
        character("s", control_alt),   key(KeyKind::Character, "z", command, ui::PressState::Released)};
    std::vector<std::string> found;
    for (const intent::Intent& intent : application_shortcut_intents(events)) {
        found.emplace_back(intent::intent_name(intent));
        EXPECT_EQ(intent::mode_gate(intent), intent::ModeGate::Always);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"open_document", "save_document", "save_document_as", "undo", "redo"}));
}

TEST(CanvasShortcuts, TheExportWindowHasAKeyOfItsOwn) {
    EXPECT_TRUE(asks_for_export_window(std::vector<ui::InputEvent>{character("E", command_shift)}));
    EXPECT_TRUE(asks_for_export_window(std::vector<ui::InputEvent>{character("e", {.control = true, .shift = true})}));
    for (const ui::InputEvent& other : {character("e", command), character("e", {.shift = true}),
                                        key(KeyKind::Character, "e", command_shift, ui::PressState::Released)})
        EXPECT_FALSE(asks_for_export_window(std::vector<ui::InputEvent>{other}));
}

TEST(CanvasShortcuts, TheToolkitCopyLeavesKeyboardEventsOut) {
    const ui::UiFrameInput input{.events = {key(KeyKind::Escape, ""), Text{"a"}, Paste{"b"}, ImeCommit{"c"},
                                            ImeEnabled{true}, ImePreedit{"d"}, PointerMoved{{1, 2}}, WindowFocus{true}},
                                 .time = 3.5};
    const ui::UiFrameInput copy = to_ui_events(input);
    EXPECT_EQ(copy.events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PointerMoved>(copy.events[0]));
    EXPECT_EQ(copy.time, 3.5);
    EXPECT_EQ(input.events.size(), 8u);
}

TEST(CanvasShortcuts, DragsEndOnEscapeFocusLossOrLeaving) {
    const auto ends = [](std::vector<ui::InputEvent> events) { return ends_drag_without_drop(events); };
    EXPECT_TRUE(ends({key(KeyKind::Escape, "")}));
    EXPECT_FALSE(ends({key(KeyKind::Escape, "", {}, ui::PressState::Released)}));
    EXPECT_TRUE(ends({WindowFocus{false}}));
    EXPECT_FALSE(ends({WindowFocus{true}, PointerMoved{}}));
    EXPECT_TRUE(ends({PointerLeft{}}));
}

TEST(CanvasShortcuts, OnlyALaidOutTextFieldHoldsTheKeyboard) {
    ui::UiLayout layout;
    const ui::WidgetId field = ui::WidgetId::named("name"), button = ui::WidgetId::named("ok");
    layout.nodes.push_back({.id = field, .kind = ui::TextField{}});
    layout.nodes.push_back({.id = button, .kind = ui::Button{}});
    layout.ids = {{field, 0}, {button, 1}};
    EXPECT_TRUE(is_text_field_widget(layout, field));
    EXPECT_FALSE(is_text_field_widget(layout, button));
    EXPECT_FALSE(is_text_field_widget(layout, ui::WidgetId::named("missing")));
}

} // namespace
} // namespace corvane::editor::test
