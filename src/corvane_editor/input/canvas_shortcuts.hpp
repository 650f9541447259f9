#pragma once

#include "corvane_intent/intent.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <span>
#include <string>
#include <variant>
#include <vector>

// Which input goes where: the canvas's own editing keys, the document keys that the menu shows, the input the
// toolkit may see while something else holds the keyboard, and what abandons a drag.
namespace corvane::editor {

/// Text that was pasted over the canvas, to be read as a document fragment.
struct PasteText {
    std::string text;
    bool operator==(const PasteText&) const = default;
};

using CanvasCommand = std::variant<intent::Intent, PasteText>;

/// The editing keys of the canvas, in edit mode: copy, cut, duplicate, group, ungroup and layer order with the
/// shortcut modifier, delete with Backspace or Delete, and each paste. One command per recognised event.
std::vector<CanvasCommand> canvas_shortcut_intents(std::span<const ui::InputEvent> events);

/// The document keys that the application menu shows, in both modes: open, save, save as, undo and redo. Like the
/// canvas keys, they are for frames in which no text field holds the keyboard, which keeps its own undo.
std::vector<intent::Intent> application_shortcut_intents(std::span<const ui::InputEvent> events);

/// Whether the export window's key, the shortcut modifier with Shift and E, was pressed. The window lives in the
/// scripts, which the shell tells so in the next frame's state.
bool asks_for_export_window(std::span<const ui::InputEvent> events);

/// The laid-out node with this id is a text field.
bool is_text_field_widget(const ui::UiLayout& layout, ui::WidgetId widget);

/// A copy without keyboard, text, paste and input-method events.
ui::UiFrameInput to_ui_events(const ui::UiFrameInput& input);

/// Escape pressed, the window's focus lost, or the pointer gone from the window.
bool ends_drag_without_drop(std::span<const ui::InputEvent> events);

} // namespace corvane::editor
