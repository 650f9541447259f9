#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "corvane_text_layout/editing/caret.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

namespace corvane::text_layout {

enum class CaretMovement : std::uint8_t { Left, Right, Up, Down, LineStart, LineEnd };

/// Whether a movement takes the anchor along or leaves it, as with Shift held.
enum class SelectionChange : bool { Collapse, Extend };

struct TextSelection {
    TextPosition anchor;
    TextPosition focus; ///< Where the caret is.

    TextRange range() const;
};

/// A text being edited in one style, with its selection and the text that an input method is composing.
/// Its layout is always up to date. Every command but `compose` first cancels a composition.
class PlainTextEditor {
public:
    /// The caret starts at the beginning.
    PlainTextEditor(std::string text, TextLayoutRequest request, TextLayoutContext& context);

    /// As shown, with the composed text.
    const std::string& text() const { return text_; }
    /// Without the composed text.
    std::string committed_text() const;
    const TextLayout& layout() const { return *layout_; }
    const TextSelection& selection() const { return selection_; }
    /// None when the selection is empty.
    std::optional<std::string> selected_text() const;
    const std::optional<TextRange>& composition() const { return composition_; }
    bool shows_caret() const { return shows_caret_; }
    Rect caret_rect() const;

    void move_caret(CaretMovement movement, SelectionChange change, TextLayoutContext& context);
    void move_caret_to_point(Point point, TextLayoutContext& context);
    void select_all(TextLayoutContext& context);

    /// Inserts at the caret when nothing is selected; deletes the selection when `text` is empty.
    void replace_selection(std::string_view text, TextLayoutContext& context);
    /// Deletes the selection, or else the grapheme before or after the caret.
    void delete_backwards(TextLayoutContext& context);
    void delete_forwards(TextLayoutContext& context);

    /// Shows `text` in place of the composition, or of the selection when there is none yet. `cursor` counts bytes of
    /// `text`; the caret is hidden without a usable one. Empty text cancels.
    void compose(std::string_view text, std::optional<TextRange> cursor, TextLayoutContext& context);
    /// Removes the composed text and leaves the caret where it began.
    void cancel_composition(TextLayoutContext& context);

private:
    void replace(TextRange range, std::string_view text, TextLayoutContext& context);
    TextPosition destination(CaretMovement movement, SelectionChange change);
    TextPosition position_in_neighbouring_line(bool upwards);

    std::string text_;
    TextLayoutRequest request_;
    std::shared_ptr<const TextLayout> layout_;
    TextSelection selection_;
    std::optional<TextRange> composition_;
    bool shows_caret_ = true;
    /// The column that a series of Up and Down keeps to across shorter lines.
    std::optional<double> preferred_x_;
};

} // namespace corvane::text_layout
