#include "corvane_ui/text/text_field_state.hpp"

#include "corvane_base/graphemes.hpp"
#include "corvane_ui/text/text_lines.hpp"

namespace corvane::ui {
namespace {

std::size_t boundary_at_or_before(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return previous_grapheme_boundary(text, next_grapheme_boundary(text, offset));
}

bool erase(TextFieldState& state, ByteRange range) {
    state.text.erase(range.start, range.end - range.start);
    state.cursor = range.start;
    state.anchor.reset();
    return range.start < range.end;
}

void place_cursor(TextFieldState& state, std::size_t target, bool extend) {
    const std::size_t fixed_end = extend ? state.anchor.value_or(state.cursor) : target;
    state.preedit.clear();
    state.cursor = target;
    state.anchor.reset();
    if (fixed_end != target) state.anchor = fixed_end;
}

} // namespace

std::string normalize_text_input(std::string_view text, bool multiline) {
    std::string normalized;
    normalized.reserve(text.size());
    char previous = 0;
    for (const char byte : text) {
        if (byte != '\r' && byte != '\n') {
            normalized += byte;
        } else if (multiline && !(previous == '\r' && byte == '\n')) {
            normalized += '\n';
        }
        previous = byte;
    }
    return normalized;
}

void TextFieldState::reset(std::string_view value) {
    anchor.reset();
    initial_text = value;
    text = value;
    preedit.clear();
    cursor = text.size();
    cancelled = false;
}

bool TextFieldState::insert_text(std::string_view inserted, bool multiline) {
    const std::string normalized = normalize_text_input(inserted, multiline);
    if (normalized.empty()) return false;
    delete_selection();
    text.insert(cursor, normalized);
    cursor += normalized.size();
    return true;
}

bool TextFieldState::delete_selection() { return erase(*this, selection().value_or(ByteRange{cursor, cursor})); }

bool TextFieldState::delete_backward() {
    preedit.clear();
    return delete_selection() || erase(*this, {previous_grapheme_boundary(text, cursor), cursor});
}

bool TextFieldState::delete_forward() {
    preedit.clear();
    return delete_selection() || erase(*this, {cursor, next_grapheme_boundary(text, cursor)});
}

bool TextFieldState::cancel() {
    const bool changed = text != initial_text || !preedit.empty();
    text = initial_text;
    place_cursor(*this, text.size(), false);
    cancelled = true;
    return changed;
}

void TextFieldState::select_all() {
    preedit.clear();
    anchor = 0;
    cursor = text.size();
}

void TextFieldState::move_left(bool extend) {
    const auto selected = selection();
    place_cursor(*this, selected && !extend ? selected->start : previous_grapheme_boundary(text, cursor), extend);
}

void TextFieldState::move_right(bool extend) {
    const auto selected = selection();
    place_cursor(*this, selected && !extend ? selected->end : next_grapheme_boundary(text, cursor), extend);
}

void TextFieldState::move_to_line_start(bool extend) { move_to(line_start(text, cursor), extend); }

void TextFieldState::move_to_line_end(bool extend) { move_to(line_end(text, cursor), extend); }

void TextFieldState::move_to(std::size_t offset, bool extend) {
    place_cursor(*this, boundary_at_or_before(text, offset), extend);
}

std::optional<ByteRange> TextFieldState::selection() const {
    if (!anchor || *anchor == cursor) return std::nullopt;
    return ByteRange{std::min(*anchor, cursor), std::max(*anchor, cursor)};
}

std::optional<std::string> TextFieldState::selected_text() const {
    const auto selected = selection();
    if (!selected) return std::nullopt;
    return text.substr(selected->start, selected->end - selected->start);
}

std::optional<std::string> TextFieldState::cut_selection() {
    auto cut = selected_text();
    if (cut) delete_selection();
    return cut;
}

ComposedText TextFieldState::composed_display() const {
    ComposedText display{.text = text, .cursor = cursor + preedit.size(), .preedit = std::nullopt};
    if (!preedit.empty()) {
        display.text.insert(cursor, preedit);
        display.preedit = ByteRange{cursor, display.cursor};
    }
    return display;
}

} // namespace corvane::ui
