#include "corvane_editor/input/canvas_shortcuts.hpp"

#include "corvane_base/overloaded.hpp"

#include <optional>

namespace corvane::editor {
namespace {

using intent::LayerOrderDirection;
using ui::KeyKind;
namespace input = ui::input;

/// The key's character when it is exactly one byte, with ASCII capitals folded to lower case.
std::optional<char> single_byte_character(const ui::EditorKey& key) {
    if (key.kind != KeyKind::Character || key.text.size() != 1) return std::nullopt;
    const char character = key.text[0];
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

std::optional<intent::Intent> shortcut_with_modifier(char character, bool shift) {
    switch (character) {
    case 'c': return intent::CopySelection{};
    case 'x': return intent::CutSelection{};
    case 'd': return intent::DuplicateSelection{};
    case 'g': return shift ? intent::Intent{intent::UngroupSelection{}} : intent::Intent{intent::GroupSelection{}};
    case ']':
        return intent::MoveSelectionInLayerOrder{shift ? LayerOrderDirection::Front : LayerOrderDirection::Forward};
    case '[':
        return intent::MoveSelectionInLayerOrder{shift ? LayerOrderDirection::Back : LayerOrderDirection::Backward};
    default: return std::nullopt;
    }
}

std::optional<intent::Intent> canvas_key(const input::Key& key) {
    if (key.state == ui::PressState::Released) return std::nullopt;
    if (key.modifiers.is_command_like()) {
        const auto character = single_byte_character(key.key);
        return character ? shortcut_with_modifier(*character, key.modifiers.shift) : std::nullopt;
    }
    if (key.key.kind == KeyKind::Backspace || key.key.kind == KeyKind::Delete) return intent::DeleteSelection{};
    return std::nullopt;
}

std::optional<intent::Intent> application_key(const input::Key& key) {
    if (key.state == ui::PressState::Released || !key.modifiers.is_command_like()) return std::nullopt;
    const auto character = single_byte_character(key.key);
    if (!character) return std::nullopt;
    const bool shift = key.modifiers.shift;
    switch (*character) {
    case 'o': return shift ? std::nullopt : std::optional<intent::Intent>(intent::OpenDocument{});
    case 's': return shift ? intent::Intent{intent::SaveDocumentAs{}} : intent::Intent{intent::SaveDocument{}};
    case 'z': return shift ? intent::Intent{intent::Redo{}} : intent::Intent{intent::Undo{}};
    default: return std::nullopt;
    }
}

bool is_keyboard_event(const ui::InputEvent& event) {
    return std::holds_alternative<input::Key>(event) || std::holds_alternative<input::Text>(event) ||
           std::holds_alternative<input::Paste>(event) || std::holds_alternative<input::ImePreedit>(event) ||
           std::holds_alternative<input::ImeEnabled>(event) || std::holds_alternative<input::ImeCommit>(event);
}

} // namespace

std::vector<CanvasCommand> canvas_shortcut_intents(std::span<const ui::InputEvent> events) {
    std::vector<CanvasCommand> commands;
    for (const ui::InputEvent& event : events) {
        if (const auto* paste = std::get_if<input::Paste>(&event)) {
            commands.emplace_back(PasteText{paste->text});
        } else if (const auto* key = std::get_if<input::Key>(&event)) {
            if (auto command = canvas_key(*key)) commands.emplace_back(std::move(*command));
        }
    }
    return commands;
}

std::vector<intent::Intent> application_shortcut_intents(std::span<const ui::InputEvent> events) {
    std::vector<intent::Intent> intents;
    for (const ui::InputEvent& event : events)
        if (const auto* key = std::get_if<input::Key>(&event))
            if (auto found = application_key(*key)) intents.push_back(std::move(*found));
    return intents;
}

bool asks_for_export_window(std::span<const ui::InputEvent> events) {
    return std::ranges::any_of(events, [](const ui::InputEvent& event) {
        const auto* key = std::get_if<input::Key>(&event);
        return key && key->state != ui::PressState::Released && key->modifiers.is_command_like() &&
               key->modifiers.shift && single_byte_character(key->key) == 'e';
    });
}

bool is_text_field_widget(const ui::UiLayout& layout, ui::WidgetId widget) {
    const ui::LayoutNode* node = layout.find(widget);
    return node && node->is<ui::TextField>();
}

ui::UiFrameInput to_ui_events(const ui::UiFrameInput& input) {
    ui::UiFrameInput copy{.events = {}, .time = input.time, .modifiers = input.modifiers};
    for (const ui::InputEvent& event : input.events)
        if (!is_keyboard_event(event)) copy.events.push_back(event);
    return copy;
}

bool ends_drag_without_drop(std::span<const ui::InputEvent> events) {
    return std::ranges::any_of(events, [](const ui::InputEvent& event) {
        return std::visit(Overloaded{
                              [](const input::Key& key) {
                                  return key.key.kind == KeyKind::Escape && key.state == ui::PressState::Pressed;
                              },
                              [](const input::WindowFocus& focus) { return !focus.focused; },
                              [](const input::PointerLeft&) { return true; },
                              [](const auto&) { return false; },
                          },
                          event);
    });
}

} // namespace corvane::editor
