#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/text/text_field_input.hpp"
#include "corvane_ui/text/text_geometry.hpp"

#include <utility>

namespace corvane::ui {
namespace {

TextFieldState* edit_of(FrameInteraction& frame, const LayoutNode& node) {
    const auto* field = node.as<TextField>();
    return field ? &frame.state.memory.text_field_memory(node.id, field->value) : nullptr;
}

void show_edit(const TextFieldState& edit, WidgetState& state) {
    ComposedText display = edit.composed_display();
    state.text = std::move(display.text);
    state.caret = display.cursor;
    state.selection = edit.selection();
    state.composition = display.preedit;
}

} // namespace

void sync_text_field(FrameInteraction& frame, const LayoutNode& node) {
    TextFieldState* edit = edit_of(frame, node);
    if (!edit) return;
    if (frame.state.focus != node.id) edit->reset(node.as<TextField>()->value);
    show_edit(*edit, frame.state_of(node));
}

void select_whole_text(FrameInteraction& frame, const LayoutNode& node) {
    TextFieldState* edit = edit_of(frame, node);
    if (!edit || node.as<TextField>()->multiline) return;
    edit->select_all();
    show_edit(*edit, frame.state_of(node));
}

bool offer_to_focused_text_field(FrameInteraction& frame, const InputEvent& event) {
    const LayoutNode* node = frame.widget(frame.state.focus);
    TextFieldState* edit = node ? edit_of(frame, *node) : nullptr;
    if (!edit) return false;
    auto outcome = route_text_field_input(*edit, event, node->id, node->as<TextField>()->multiline);
    if (!outcome) return false;

    WidgetState& state = frame.state_of(*node);
    show_edit(*edit, state);
    state.changed |= outcome->changed;
    state.committed |= outcome->committed;
    if (outcome->clipboard) frame.output.copied_text = std::move(outcome->clipboard);
    if (outcome->finish) {
        frame.state.tab_from = std::exchange(frame.state.focus, std::nullopt);
        // The control comes back in a later frame, when the field that stood in its place has gone.
        if (frame.state.autofocused == node->id && frame.state.autofocus_opener)
            frame.state.focus_to_return = std::exchange(frame.state.autofocus_opener, std::nullopt);
    }
    return true;
}

void place_text_caret(FrameInteraction& frame, const LayoutNode& node, CaretMode mode, UiVec2 point) {
    TextFieldState* edit = edit_of(frame, node);
    if (!edit) return;
    // A field that is only now taking the focus was painted unscrolled, and has no selection to extend.
    const bool in_use = mode == CaretMode::Drag || frame.initial_focus == node.id;
    const UiVec2 origin =
        in_use ? focused_text_field_view(node.rect, edit->text, edit->cursor, node.text_style, frame.measurer).origin
               : text_origin(text_field_area(node.rect), edit->text, node.text_style);
    edit->move_to(text_index_at(edit->text, point - origin, node.text_style, frame.measurer),
                  in_use && mode != CaretMode::Press);
    if (mode != CaretMode::Drag) edit->cancelled = false;
    show_edit(*edit, frame.state_of(node));
}

void finish_text_edit(FrameInteraction& frame, const LayoutNode& node) {
    TextFieldState* edit = edit_of(frame, node);
    if (!edit || std::exchange(edit->cancelled, false)) return;
    edit->initial_text = edit->text;
    edit->preedit.clear();
    show_edit(*edit, frame.state_of(node));
    frame.state_of(node).committed = true;
}

} // namespace corvane::ui
