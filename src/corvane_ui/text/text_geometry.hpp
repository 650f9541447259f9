#pragma once

#include "corvane_ui/text/byte_range.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <vector>

namespace corvane::ui {

/// The top of a caret, relative to the text's origin, and its height.
struct CaretPosition {
    float x = 0;
    float y = 0;
    float height = 0;
};

/// The part of a selection that lies on one line.
struct SelectionSegment {
    CaretPosition start;
    CaretPosition end;
};

/// The distance from one line to the next.
float line_advance(const UiTextStyle& style);

/// Where the first line starts in `box`: a single line is centred vertically, several hang from the top.
UiVec2 text_origin(UiRect box, std::string_view text, const UiTextStyle& style, UiVec2 scroll = {});

/// An index past the end or inside a character is moved back to the nearest boundary.
CaretPosition text_caret_position(std::string_view text, std::size_t index, const UiTextStyle& style,
                                  const TextMeasurer& measurer);

/// One segment per line that the range touches; none for an empty range.
std::vector<SelectionSegment> selection_segments(std::string_view text, ByteRange range, const UiTextStyle& style,
                                                 const TextMeasurer& measurer);

/// The grapheme boundary nearest to `point`, which is relative to the text's origin.
std::size_t text_index_at(std::string_view text, UiVec2 point, const UiTextStyle& style, const TextMeasurer& measurer);

/// The part of a text field's rectangle that holds its text.
UiRect text_field_area(UiRect field);

/// How a focused text field shows its text: scrolled just far enough to keep the caret in view.
struct TextFieldView {
    UiVec2 origin;
    /// One pixel wide. This is also where the input method's window belongs.
    UiRect caret;
};

TextFieldView focused_text_field_view(UiRect field, std::string_view text, std::size_t caret, const UiTextStyle& style,
                                      const TextMeasurer& measurer);

} // namespace corvane::ui
