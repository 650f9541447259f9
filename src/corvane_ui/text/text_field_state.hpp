#pragma once

#include "corvane_ui/text/byte_range.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace corvane::ui {

/// Line endings become line feeds in a multi-line field and vanish in a single-line one.
std::string normalize_text_input(std::string_view text, bool multiline);

/// What a field shows: its text with the input method's composition at the cursor.
struct ComposedText {
    std::string text;
    std::size_t cursor = 0;
    std::optional<ByteRange> preedit;
};

/// The edit in progress in a text field. Positions are byte offsets; edits step over whole graphemes.
/// The editing functions return whether the text changed.
struct TextFieldState {
    /// The fixed end of the selection.
    std::optional<std::size_t> anchor;
    /// What Escape restores.
    std::string initial_text;
    std::string text;
    /// The input method's uncommitted composition, which is not part of `text`.
    std::string preedit;
    std::size_t cursor = 0;
    bool cancelled = false;

    /// Starts over on `value`, with the cursor at its end.
    void reset(std::string_view value);

    bool insert_text(std::string_view inserted, bool multiline);
    bool delete_selection();
    bool delete_backward();
    bool delete_forward();
    /// Goes back to `initial_text`. A discarded composition counts as a change.
    bool cancel();

    void select_all();
    void move_left(bool extend);
    void move_right(bool extend);
    void move_to_line_start(bool extend);
    void move_to_line_end(bool extend);
    /// Moves to the last grapheme boundary at or before `offset`.
    void move_to(std::size_t offset, bool extend);

    std::optional<ByteRange> selection() const;
    std::optional<std::string> selected_text() const;
    std::optional<std::string> cut_selection();
    ComposedText composed_display() const;
};

} // namespace corvane::ui
