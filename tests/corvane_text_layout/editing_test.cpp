#include <gtest/gtest.h>

#include "corvane_text_layout/editing/plain_text_editor.hpp"
#include "layout_fixture.hpp"

namespace corvane::text_layout {
namespace {

using test::context_with;
using test::request;
using enum CaretMovement;
using enum SelectionChange;

TEST(PlainTextEditor, MovesAndDeletesWholeGraphemes) {
    auto context = context_with({});
    PlainTextEditor editor("e\u0301x", request(), context);
    editor.move_caret(Right, Collapse, context);
    EXPECT_EQ(editor.selection().focus.offset, 3u);
    editor.delete_backwards(context);
    EXPECT_EQ(editor.text(), "x");
    EXPECT_EQ(editor.selection().focus.offset, 0u);
    editor.delete_backwards(context);
    EXPECT_EQ(editor.text(), "x") << "nothing before the start";

    editor.replace_selection("ab", context);
    editor.move_caret(Left, Extend, context);
    EXPECT_EQ(editor.selected_text(), "b");
    editor.move_caret(Left, Collapse, context);
    EXPECT_EQ(editor.selection().range(), (TextRange{1, 1})) << "collapses to the start of the selection";
    editor.select_all(context);
    editor.delete_forwards(context);
    EXPECT_EQ(editor.text(), "");
    EXPECT_FALSE(editor.selected_text());
}

TEST(PlainTextEditor, AWrapHasTwoCaretPlacesAndUpAndDownKeepTheColumn) {
    auto context = context_with({});
    const std::string text = "wide words wrap";
    const float first_line = layout_text(context, "wide words", request())->width;
    PlainTextEditor editor(text, request(20, first_line + 2), context);
    ASSERT_EQ(editor.layout().lines.size(), 2u);
    const std::size_t wrap = editor.layout().lines[1].text_start;

    editor.move_caret(LineEnd, Collapse, context);
    EXPECT_EQ(editor.selection().focus, (TextPosition{wrap, Affinity::Upstream}));
    const Rect end_of_first = editor.caret_rect();
    editor.move_caret(Right, Collapse, context);
    EXPECT_EQ(editor.selection().focus.offset, wrap + 1) << "crossing the wrap also crosses a letter";
    editor.move_caret(LineStart, Collapse, context);
    EXPECT_EQ(editor.selection().focus, (TextPosition{wrap, Affinity::Downstream}));
    EXPECT_GT(editor.caret_rect().y0, end_of_first.y0);

    editor.move_caret_to_point({first_line - 1, 5}, context);
    const double column = editor.caret_rect().x0;
    editor.move_caret(Down, Collapse, context);
    EXPECT_EQ(editor.selection().focus.offset, text.size()) << "the shorter line ends before the column";
    editor.move_caret(Up, Collapse, context);
    EXPECT_NEAR(editor.caret_rect().x0, column, 6);
}

TEST(PlainTextEditor, ComposedTextShowsButIsNotCommitted) {
    auto context = context_with({});
    PlainTextEditor editor("ab", request(), context);
    editor.move_caret(Right, Collapse, context);
    editor.compose("\u306b\u307b", TextRange{3, 3}, context);
    EXPECT_EQ(editor.text(), "a\u306b\u307bb");
    EXPECT_EQ(editor.committed_text(), "ab");
    EXPECT_EQ(editor.composition(), (TextRange{1, 7}));
    EXPECT_EQ(editor.selection().range(), (TextRange{4, 4}));
    EXPECT_TRUE(editor.shows_caret());

    editor.compose("\u306b", TextRange{0, 2}, context);
    EXPECT_EQ(editor.text(), "a\u306bb");
    EXPECT_FALSE(editor.shows_caret()) << "the cursor cuts a character";
    editor.compose("", std::nullopt, context);
    EXPECT_EQ(editor.text(), "ab");
    EXPECT_EQ(editor.selection().focus.offset, 1u);
    EXPECT_FALSE(editor.composition());

    editor.compose("x", std::nullopt, context);
    editor.move_caret(Left, Collapse, context);
    EXPECT_EQ(editor.text(), "ab") << "moving cancels the composition";
}

TEST(PlainTextEditor, MovesVisuallyThroughRightToLeftText) {
    auto context = context_with({"NotoSansArabic-Regular.ttf"});
    const std::string text = "\u0645\u0631\u062d";
    PlainTextEditor editor(text, request(), context);
    // The paragraph starts at its right edge, so Left goes forwards through the text.
    editor.move_caret(Left, Collapse, context);
    EXPECT_EQ(editor.selection().focus.offset, 2u);
    const Rect caret = editor.caret_rect();
    editor.move_caret(Right, Collapse, context);
    EXPECT_EQ(editor.selection().focus.offset, 0u);
    EXPECT_GT(editor.caret_rect().x0, caret.x0);
    editor.move_caret_to_point({-50, 5}, context);
    EXPECT_EQ(editor.selection().focus.offset, text.size());
}

} // namespace
} // namespace corvane::text_layout
