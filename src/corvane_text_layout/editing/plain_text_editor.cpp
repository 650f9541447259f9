#include "corvane_text_layout/editing/plain_text_editor.hpp"

#include <algorithm>
#include <utility>

#include "corvane_base/graphemes.hpp"
#include "corvane_base/utf8.hpp"

namespace corvane::text_layout {
namespace {

TextSelection caret_at(TextPosition position) { return {position, position}; }

bool is_range_of(std::string_view text, TextRange range) {
    return range.start <= range.end && range.end <= text.size() && utf8::is_boundary(text, range.start) &&
           utf8::is_boundary(text, range.end);
}

} // namespace

TextRange TextSelection::range() const {
    return {std::min(anchor.offset, focus.offset), std::max(anchor.offset, focus.offset)};
}

PlainTextEditor::PlainTextEditor(std::string text, TextLayoutRequest request, TextLayoutContext& context)
    : text_(std::move(text)), request_(std::move(request)), layout_(layout_text(context, text_, request_)) {}

std::string PlainTextEditor::committed_text() const {
    std::string committed = text_;
    if (composition_) committed.erase(composition_->start, composition_->size());
    return committed;
}

std::optional<std::string> PlainTextEditor::selected_text() const {
    const TextRange range = selection_.range();
    if (range.empty()) return std::nullopt;
    return text_.substr(range.start, range.size());
}

Rect PlainTextEditor::caret_rect() const { return text_layout::caret_rect(*layout_, selection_.focus); }

void PlainTextEditor::move_caret(CaretMovement movement, SelectionChange change, TextLayoutContext& context) {
    cancel_composition(context);
    if (movement != CaretMovement::Up && movement != CaretMovement::Down) preferred_x_.reset();
    selection_.focus = destination(movement, change);
    if (change == SelectionChange::Collapse) selection_.anchor = selection_.focus;
}

TextPosition PlainTextEditor::destination(CaretMovement movement, SelectionChange change) {
    const TextPosition focus = selection_.focus;
    const TextLine& line = layout_->lines[line_index_of(*layout_, focus)];
    const TextRange selected = selection_.range();
    const bool is_sideways = movement == CaretMovement::Left || movement == CaretMovement::Right;
    if (is_sideways && change == SelectionChange::Collapse && !selected.empty()) {
        const bool to_start = (movement == CaretMovement::Left) != line.right_to_left;
        return to_start ? TextPosition{selected.start} : TextPosition{selected.end, Affinity::Upstream};
    }
    switch (movement) {
    case CaretMovement::Left: return position_to_the_left(*layout_, focus);
    case CaretMovement::Right: return position_to_the_right(*layout_, focus);
    case CaretMovement::Up: return position_in_neighbouring_line(/*upwards=*/true);
    case CaretMovement::Down: return position_in_neighbouring_line(/*upwards=*/false);
    case CaretMovement::LineStart: return line_start_position(line);
    case CaretMovement::LineEnd: return line_end_position(line);
    }
    std::unreachable();
}

TextPosition PlainTextEditor::position_in_neighbouring_line(bool upwards) {
    if (!preferred_x_) preferred_x_ = caret_rect().x0;
    const auto& lines = layout_->lines;
    const std::size_t index = line_index_of(*layout_, selection_.focus);
    if (upwards && index == 0) return line_start_position(lines.front());
    if (!upwards && index + 1 == lines.size()) return line_end_position(lines.back());
    return position_in_line(*layout_, lines[upwards ? index - 1 : index + 1], *preferred_x_);
}

void PlainTextEditor::move_caret_to_point(Point point, TextLayoutContext& context) {
    cancel_composition(context);
    preferred_x_.reset();
    selection_ = caret_at(position_at_point(*layout_, point));
}

void PlainTextEditor::select_all(TextLayoutContext& context) {
    cancel_composition(context);
    preferred_x_.reset();
    selection_ = {.anchor = {0}, .focus = {text_.size(), Affinity::Upstream}};
}

void PlainTextEditor::replace_selection(std::string_view text, TextLayoutContext& context) {
    cancel_composition(context);
    replace(selection_.range(), text, context);
}

void PlainTextEditor::delete_backwards(TextLayoutContext& context) {
    cancel_composition(context);
    TextRange range = selection_.range();
    if (range.empty()) range.start = previous_grapheme_boundary(text_, range.end);
    replace(range, {}, context);
}

void PlainTextEditor::delete_forwards(TextLayoutContext& context) {
    cancel_composition(context);
    TextRange range = selection_.range();
    if (range.empty()) range.end = next_grapheme_boundary(text_, range.start);
    replace(range, {}, context);
}

void PlainTextEditor::compose(std::string_view text, std::optional<TextRange> cursor, TextLayoutContext& context) {
    if (text.empty()) return cancel_composition(context);
    const TextRange replaced = composition_.value_or(selection_.range());
    replace(replaced, text, context);
    composition_ = TextRange{replaced.start, replaced.start + text.size()};
    shows_caret_ = cursor && is_range_of(text, *cursor);
    const TextRange selected = shows_caret_ ? *cursor : TextRange{};
    selection_ = {.anchor = {replaced.start + selected.start}, .focus = {replaced.start + selected.end}};
}

void PlainTextEditor::cancel_composition(TextLayoutContext& context) {
    if (const auto composed = std::exchange(composition_, std::nullopt)) replace(*composed, {}, context);
    shows_caret_ = true;
}

void PlainTextEditor::replace(TextRange range, std::string_view text, TextLayoutContext& context) {
    text_.replace(range.start, range.size(), text);
    layout_ = layout_text(context, text_, request_);
    preferred_x_.reset();
    // The caret stays with what was just typed, also where a line wraps or the direction changes after it.
    selection_ = caret_at({range.start + text.size(), text.empty() ? Affinity::Downstream : Affinity::Upstream});
}

} // namespace corvane::text_layout
