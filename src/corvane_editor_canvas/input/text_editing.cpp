#include "corvane_editor_canvas/input/text_editing.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using text_layout::CaretMovement;
using text_layout::PlainTextEditor;
using text_layout::SelectionChange;
using ui::KeyKind;

float box_side(float laid_out) { return std::clamp(std::ceil(laid_out), 1.0f, max_text_box); }

/// Makes the confirmed text the record's content, and lets the box follow it; false when nothing changed.
bool sync_text(CanvasTextEdit& edit) {
    std::string current = edit.editor->committed_text();
    if (current == edit.record.content) return false;
    edit.record.content = current;
    edit.text = std::move(current);
    fit_box_to_layout(edit.record, edit.editor->layout());
    return true;
}

bool single_line(const CanvasTextEdit& edit) { return edit.record.sizing == TextSizing::AutoWidth; }

void insert_text(CanvasTextEdit& edit, std::string_view text, text_layout::TextLayoutContext& context) {
    if (text.empty()) return;
    const std::string normalised = normalise_line_endings(text, single_line(edit));
    if (!normalised.empty()) edit.editor->replace_selection(normalised, context);
    sync_text(edit);
}

std::optional<text_layout::TextRange> preedit_cursor(const ui::input::ImePreedit& preedit) {
    if (!preedit.cursor) return std::nullopt;
    return text_layout::TextRange{preedit.cursor->start, preedit.cursor->end};
}

} // namespace

void fit_box_to_layout(TextEntity& text, const text_layout::TextLayout& layout) {
    if (text_layout::width_follows_text(text.sizing)) text.display_size.width = box_side(layout.width);
    if (text_layout::height_follows_text(text.sizing))
        text.display_size.height = box_side(std::max(layout.height, text.style.line_height));
}

std::string normalise_line_endings(std::string_view text, bool single_line_text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            c = '\n';
        }
        out.push_back(c == '\n' && single_line_text ? ' ' : c);
    }
    return out;
}

void start_text_edit(CanvasState& state, const CanvasInput& input, ProjectID project, EntityID entity,
                     const TextEntity& text, Position local_point) {
    TextEntity record = text;
    if (record.sizing == TextSizing::AutoWidth) record.content = normalise_line_endings(record.content, true);
    text_layout::TextLayoutContext& context = *input.text_context;
    PlainTextEditor editor(record.content, text_layout::layout_request(record), context);
    editor.move_caret_to_point({local_point.x, local_point.y}, context);
    state.text_edit = CanvasTextEdit{project, entity, text.content, record.content, record, std::move(editor)};
    ++state.text_edit_counter;
}

void end_text_edit_with_commit(CanvasState& state, CanvasChanges& changes) {
    auto edit = std::exchange(state.text_edit, std::nullopt);
    if (!edit || edit->text == edit->original) return;
    TextEntity text = std::move(edit->record);
    text.content = std::move(edit->text);
    changes.text_commit = TextCommit{edit->project, edit->entity, std::move(text)};
}

bool text_edit_event(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, const ui::InputEvent& event,
                     bool& swallow_line_break) {
    CanvasTextEdit& edit = *state.text_edit;
    if (!edit.editor) return false;
    PlainTextEditor& editor = *edit.editor;
    text_layout::TextLayoutContext& context = *input.text_context;
    const auto counted = [&] {
        ++state.text_edit_counter;
        return true;
    };
    return match(
        event,
        [&](const ui::input::ImePreedit& preedit) {
            if (preedit.text.empty())
                editor.cancel_composition(context);
            else
                editor.compose(preedit.text, preedit_cursor(preedit), context);
            return counted();
        },
        [&](const ui::input::ImeCommit& commit) {
            insert_text(edit, commit.text, context);
            return counted();
        },
        [&](const ui::input::Text& typed) {
            if (swallow_line_break && (typed.text == "\n" || typed.text == "\r"))
                swallow_line_break = false;
            else
                insert_text(edit, typed.text, context);
            return counted();
        },
        [&](const ui::input::Paste& paste) {
            insert_text(edit, paste.text, context);
            return counted();
        },
        [&](const ui::input::WindowFocus& focus) {
            if (focus.focused) return false;
            end_text_edit_with_commit(state, changes);
            return true;
        },
        [&](const ui::input::Key& key) {
            if (key.state != ui::PressState::Pressed) return false;
            const SelectionChange change = key.modifiers.shift ? SelectionChange::Extend : SelectionChange::Collapse;
            const auto move = [&](CaretMovement movement) {
                editor.move_caret(movement, change, context);
                return counted();
            };
            switch (key.key.kind) {
            case KeyKind::Enter:
                swallow_line_break = true;
                if (single_line(edit)) {
                    end_text_edit_with_commit(state, changes);
                    return true;
                }
                insert_text(edit, "\n", context);
                return counted();
            case KeyKind::Escape: end_text_edit_with_commit(state, changes); return true;
            case KeyKind::ArrowLeft: return move(CaretMovement::Left);
            case KeyKind::ArrowRight: return move(CaretMovement::Right);
            case KeyKind::ArrowUp: return move(CaretMovement::Up);
            case KeyKind::ArrowDown: return move(CaretMovement::Down);
            case KeyKind::Home: return move(CaretMovement::LineStart);
            case KeyKind::End: return move(CaretMovement::LineEnd);
            case KeyKind::Backspace:
                editor.delete_backwards(context);
                sync_text(edit);
                return counted();
            case KeyKind::Delete:
                editor.delete_forwards(context);
                sync_text(edit);
                return counted();
            default: break;
            }
            const auto letter = key.key.ascii_character();
            if (key.key.kind != KeyKind::Character || key.key.text.size() != 1 || !letter ||
                !key.modifiers.is_command_like())
                return false;
            switch (*letter) {
            case 'a': editor.select_all(context); return counted();
            case 'c': changes.clipboard_text = editor.selected_text(); return true;
            case 'x': {
                editor.cancel_composition(context);
                auto cut = editor.selected_text();
                if (!cut) {
                    changes.clipboard_text.reset();
                    return true;
                }
                editor.replace_selection("", context);
                sync_text(edit);
                changes.clipboard_text = std::move(cut);
                return counted();
            }
            case 'v': return true;
            default: return false;
            }
        },
        [](const auto&) { return false; });
}

} // namespace corvane::editor_canvas
