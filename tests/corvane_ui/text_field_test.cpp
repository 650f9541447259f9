#include "corvane_ui/text/text_field_input.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

/// A focused field's edit, driven by events as the interaction pass routes them.
struct Edit {
    TextFieldState state;
    bool multiline = false;
    TextFieldOutcome last;

    explicit Edit(std::string_view value, bool multiline = false) : multiline(multiline) { state.reset(value); }

    bool send(const InputEvent& event) {
        const auto outcome = route_text_field_input(state, event, WidgetId::named("field"), multiline);
        if (outcome) last = *outcome;
        return outcome.has_value();
    }
};

const std::string flag = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";               // regional indicators F and R
const std::string family = "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"; // woman, joiner, girl

TEST(TextFieldEditing, PastedLineEndsFollowTheKindOfField) {
    Edit single("");
    single.send(input::Paste{"a\r\nb\rc"});
    EXPECT_EQ(single.state.text, "abc");
    EXPECT_TRUE(single.last.changed);

    Edit multi("", true);
    multi.send(input::Paste{"a\r\nb\rc"});
    EXPECT_EQ(multi.state.text, "a\nb\nc");

    Edit nothing("x");
    nothing.send(input::Paste{"\r\n"});
    EXPECT_EQ(nothing.state.text, "x");
    EXPECT_FALSE(nothing.last.changed);
}

TEST(TextFieldEditing, DeletionTakesWholeGraphemes) {
    for (const std::string& emoji : {flag, family}) {
        Edit edit("a" + emoji);
        edit.send(key(KeyKind::Backspace));
        EXPECT_EQ(edit.state.text, "a");
        EXPECT_EQ(edit.state.cursor, 1);
    }
    Edit forward(flag + "b");
    forward.send(key(KeyKind::Home));
    forward.send(key(KeyKind::Delete));
    EXPECT_EQ(forward.state.text, "b");
    forward.send(key(KeyKind::End));
    EXPECT_FALSE(forward.send(key(KeyKind::Delete)) && forward.last.changed);
}

TEST(TextFieldEditing, ArrowsMoveExtendAndCollapse) {
    Edit edit("abcd");
    edit.send(key(KeyKind::ArrowLeft, shift));
    edit.send(key(KeyKind::ArrowLeft, shift));
    EXPECT_EQ(edit.state.selection(), (ByteRange{2, 4}));
    edit.send(key(KeyKind::ArrowLeft));
    EXPECT_EQ(edit.state.cursor, 2);
    EXPECT_EQ(edit.state.selection(), std::nullopt);

    Edit lines("one\ntwo three");
    lines.state.move_to(9, false);
    lines.send(key(KeyKind::Home));
    EXPECT_EQ(lines.state.cursor, 4);
    lines.send(key(KeyKind::Home, command));
    EXPECT_EQ(lines.state.cursor, 0);
    lines.send(key(KeyKind::ArrowDown));
    EXPECT_EQ(lines.state.cursor, 0) << "up and down do nothing without a modifier";
    lines.send(key(KeyKind::ArrowDown, command));
    EXPECT_EQ(lines.state.cursor, 13);
}

TEST(TextFieldEditing, ShortcutsSelectCopyAndCut) {
    Edit edit("title");
    edit.send(character("A", {.alt = true, .control = true}));
    EXPECT_EQ(edit.state.selection(), std::nullopt) << "Ctrl+Alt is not a shortcut";
    edit.send(character("a", command));
    edit.send(character("c", command));
    EXPECT_EQ(edit.last.clipboard, "title");
    edit.send(input::Text{"New"});
    EXPECT_EQ(edit.state.text, "New");

    edit.send(character("a", {.control = true}));
    edit.send(character("x", {.control = true}));
    EXPECT_EQ(edit.last.clipboard, "New");
    EXPECT_TRUE(edit.last.changed);
    EXPECT_EQ(edit.state.text, "");
}

TEST(TextFieldEditing, EnterCommitsOrBreaksTheLine) {
    Edit single("x");
    single.send(key(KeyKind::Enter));
    EXPECT_TRUE(single.last.committed && single.last.finish);

    Edit multi("x", true);
    multi.send(key(KeyKind::Enter));
    EXPECT_EQ(multi.state.text, "x\n");
    EXPECT_FALSE(multi.last.finish);
    multi.send(key(KeyKind::Enter, {.control = true}));
    EXPECT_TRUE(multi.last.committed && multi.last.finish);
}

TEST(TextFieldEditing, EscapeRestoresTheTextAndDropsAComposition) {
    Edit edit("Title");
    edit.send(input::Text{" card"});
    edit.send(key(KeyKind::Escape));
    EXPECT_EQ(edit.state.text, "Title");
    EXPECT_TRUE(edit.last.changed);
    EXPECT_FALSE(edit.last.committed);
    EXPECT_TRUE(edit.last.finish);
    EXPECT_TRUE(edit.state.cancelled);

    Edit composing("Title");
    composing.send(input::ImePreedit{"ka"});
    EXPECT_EQ(composing.state.composed_display().text, "Titleka");
    EXPECT_EQ(composing.state.composed_display().preedit, (ByteRange{5, 7}));
    composing.send(key(KeyKind::Escape));
    EXPECT_TRUE(composing.last.changed) << "the composition was discarded";
    EXPECT_EQ(composing.state.composed_display().text, "Title");
}

TEST(TextFieldEditing, ScreenReadersReplaceTheSelectionOrTheWholeText) {
    Edit edit("old text");
    edit.state.move_to(0, false);
    edit.state.move_to(3, true);
    edit.send(input::AccessibilityAction{
        .action = AccessibilityActionKind::ReplaceSelectedText, .text = "new", .target = WidgetId::named("field")});
    EXPECT_EQ(edit.state.text, "new text");
    EXPECT_FALSE(edit.send(input::AccessibilityAction{
        .action = AccessibilityActionKind::SetTextValue, .text = "x", .target = WidgetId::named("other")}));
    edit.send(input::AccessibilityAction{
        .action = AccessibilityActionKind::SetTextValue, .text = "", .target = WidgetId::named("field")});
    EXPECT_EQ(edit.state.text, "");
    EXPECT_TRUE(edit.last.changed);
}

/// A single-line field of 200 by 24 at the top left, and a button below it.
ViewNode form(std::string value) {
    return node(Column{}, {sized(named("field", node(TextField{.label = "Name", .value = std::move(value)})), 200, 24),
                           sized(named("ok", node(Button{.name = "OK"})), 60, 24)});
}

TEST(TextFieldFocus, AnEditIsCommittedWhenTheFocusMovesAwayAndRevertedByEscape) {
    Frames frames;
    const UiLayout layout = lay_out(form("Title"));
    frames.run(layout, {pressed_at(100, 12), released_at(100, 12), input::Text{"s"}});
    const InteractionOutput left = frames.run(layout, {pressed_at(30, 36), released_at(30, 36)});
    EXPECT_TRUE(state_of(left, "field").committed);
    EXPECT_TRUE(state_of(left, "field").focus_lost);
    EXPECT_EQ(state_of(left, "field").text, "Titles");

    frames.run(layout, {pressed_at(100, 12), released_at(100, 12), input::Text{"!"}});
    const InteractionOutput escaped = frames.run(layout, {key(KeyKind::Escape)});
    EXPECT_EQ(state_of(escaped, "field").text, "Title");
    EXPECT_TRUE(state_of(escaped, "field").changed);
    EXPECT_FALSE(state_of(escaped, "field").committed);
    EXPECT_EQ(frames.state.focus, std::nullopt);
}

TEST(TextFieldFocus, AFieldThatAsksForTheKeyboardTakesItOnceWithItsTextSelected) {
    const auto with_field = [](bool shown) {
        std::vector<ViewNode> children;
        if (shown)
            children.push_back(sized(named("field", node(TextField{.value = "Star", .autofocus = true})), 200, 24));
        children.push_back(sized(named("ok", node(Button{.name = "OK"})), 60, 24));
        return lay_out(node(Column{}, std::move(children)));
    };
    Frames frames;
    const UiLayout shown = with_field(true);
    const InteractionOutput appeared = frames.run(shown, {input::Text{"Sun"}});
    EXPECT_EQ(state_of(appeared, "field").text, "Sun") << "typing replaces the whole text";
    EXPECT_TRUE(state_of(appeared, "field").focus_gained);

    frames.run(shown, {pressed_at(30, 36), released_at(30, 36)});
    EXPECT_EQ(frames.state.focus, WidgetId::named("ok"));
    frames.run(shown, {});
    EXPECT_EQ(frames.state.focus, WidgetId::named("ok")) << "a field left by the user does not take the keyboard back";

    frames.run(with_field(false), {});
    frames.run(shown, {});
    EXPECT_EQ(frames.state.focus, WidgetId::named("field")) << "shown anew, it takes it again";
}

TEST(TextFieldFocus, AFieldLeftInTheFrameThatGaveItTheKeyboardSaysSo) {
    const UiLayout layout = lay_out(node(Column{}, {sized(named("field", node(TextField{.autofocus = true})), 200, 24),
                                                    sized(named("ok", node(Button{.name = "OK"})), 60, 24)}));
    struct Leaving {
        std::vector<InputEvent> events;
        bool commits;
    };
    for (const auto& [events, commits] :
         {Leaving{{key(KeyKind::Escape)}, false}, Leaving{{pressed_at(30, 36), released_at(30, 36)}, true}}) {
        Frames frames;
        const InteractionOutput left = frames.run(layout, events);
        EXPECT_NE(frames.state.focus, WidgetId::named("field"));
        EXPECT_TRUE(state_of(left, "field").focus_lost);
        EXPECT_EQ(state_of(left, "field").committed, commits);
    }
}

// A row that F2 or a double click turns into its name field stands in the same place once the edit ends: Enter and
// Escape, which end it without going on, leave the keyboard there again; Tab goes on as from any field.
TEST(TextFieldFocus, AFieldInPlaceOfARowGivesItTheKeyboardBackOnEnterOrEscape) {
    const auto list = [](bool editing) {
        ViewNode row = editing ? named("field", node(TextField{.value = "Star", .autofocus = true}))
                               : named("row", node(Button{.name = "Star"}));
        return lay_out(
            node(Column{}, {sized(std::move(row), 200, 24), sized(named("ok", node(Button{.name = "OK"})), 60, 24)}));
    };
    const InputEvent f2 = key(KeyKind::Other, {}, "F2");
    struct Leaving {
        InputEvent key;
        std::string_view focus_after;
    };
    for (const auto& [leave, focus_after] : {Leaving{key(KeyKind::Enter), "row"}, Leaving{key(KeyKind::Escape), "row"},
                                             Leaving{key(KeyKind::Tab), "ok"}}) {
        Frames frames;
        frames.run(list(false), {key(KeyKind::Tab)});
        ASSERT_EQ(frames.state.focus, WidgetId::named("row"));
        EXPECT_FALSE(
            state_of(frames.run(list(false), {key(KeyKind::Other, {.control = true}, "F2")}), "row").rename_requested);
        EXPECT_TRUE(state_of(frames.run(list(false), {f2}), "row").rename_requested);

        frames.run(list(true), {input::Text{"Sun"}});
        const InteractionOutput left = frames.run(list(true), {leave});
        EXPECT_EQ(state_of(left, "field").text,
                  std::get<input::Key>(leave).key.kind == KeyKind::Escape ? "Star" : "Sun");
        frames.run(list(false));
        EXPECT_EQ(frames.state.focus, WidgetId::named(focus_after));
        EXPECT_TRUE(frames.state.focus_visible);
    }
}

TEST(TextFieldFocus, PressesPlaceTheCaretAndDragsSelect) {
    Frames frames;
    // Built-in metrics: 7.7 pixels a character at size 14; the text starts 6 pixels in.
    const UiLayout layout = lay_out(form("abcdef"));
    const auto at_character = [](float characters) { return 6 + 7.7f * characters; };
    const InteractionOutput pressed =
        frames.run(layout, {pressed_at(at_character(2.4f), 12), released_at(at_character(2.4f), 12)});
    EXPECT_EQ(state_of(pressed, "field").caret, 2);
    const InteractionOutput past = frames.run(layout, {pressed_at(at_character(2.6f), 12)});
    EXPECT_EQ(state_of(past, "field").caret, 3) << "the right half of a character puts the caret after it";
    const InteractionOutput dragged = frames.run(layout, {moved(190, 12), released_at(190, 12)});
    EXPECT_EQ(state_of(dragged, "field").selection, (ByteRange{3, 6}));
    const InteractionOutput extended = frames.run(layout, {pressed_at(1, 12)}, shift);
    EXPECT_EQ(state_of(extended, "field").selection, (ByteRange{0, 3})) << "shift keeps the anchor of the drag";
}

} // namespace
} // namespace corvane::ui
