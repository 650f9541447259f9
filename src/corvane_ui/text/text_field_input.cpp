#include "corvane_ui/text/text_field_input.hpp"

namespace corvane::ui {
namespace {

using Routed = std::optional<TextFieldOutcome>;

constexpr auto unhandled = std::nullopt;

TextFieldOutcome edited(bool changed) { return {.changed = changed}; }

/// Returns whether the key is one that moves the cursor.
bool move_by_key(TextFieldState& state, KeyKind key, ModifierFlags modifiers) {
    const bool extend = modifiers.shift;
    const bool far = modifiers.is_command_like();
    switch (key) {
    case KeyKind::ArrowLeft: far ? state.move_to_line_start(extend) : state.move_left(extend); return true;
    case KeyKind::ArrowRight: far ? state.move_to_line_end(extend) : state.move_right(extend); return true;
    case KeyKind::ArrowUp:
        if (far) state.move_to(0, extend);
        return true;
    case KeyKind::ArrowDown:
        if (far) state.move_to(state.text.size(), extend);
        return true;
    case KeyKind::Home: far ? state.move_to(0, extend) : state.move_to_line_start(extend); return true;
    case KeyKind::End: far ? state.move_to(state.text.size(), extend) : state.move_to_line_end(extend); return true;
    default: return false;
    }
}

Routed apply_shortcut(TextFieldState& state, char letter) {
    switch (letter) {
    case 'a': state.select_all(); return edited(false);
    case 'c': return TextFieldOutcome{.clipboard = state.selected_text()};
    case 'x': return TextFieldOutcome{.changed = state.selection().has_value(), .clipboard = state.cut_selection()};
    case 'v':
        // The text arrives as a paste event of its own.
        return edited(false);
    default: return unhandled;
    }
}

struct Router {
    TextFieldState& state;
    WidgetId field;
    bool multiline;

    Routed type(std::string_view text) const {
        state.preedit.clear();
        return edited(state.insert_text(text, multiline));
    }

    Routed enter(ModifierFlags modifiers) const {
        if (multiline && !modifiers.command && !modifiers.control) return type("\n");
        state.preedit.clear();
        return TextFieldOutcome{.committed = true, .finish = true};
    }

    Routed operator()(const input::Key& event) const {
        if (event.state != PressState::Pressed) return unhandled;
        if (move_by_key(state, event.key.kind, event.modifiers)) return edited(false);
        switch (event.key.kind) {
        case KeyKind::Enter: return enter(event.modifiers);
        case KeyKind::Escape: return TextFieldOutcome{.changed = state.cancel(), .finish = true};
        case KeyKind::Backspace: return edited(state.delete_backward());
        case KeyKind::Delete: return edited(state.delete_forward());
        default:
            const auto letter = event.key.ascii_character();
            return letter && event.modifiers.is_command_like() ? apply_shortcut(state, *letter) : unhandled;
        }
    }

    Routed operator()(const input::Text& event) const { return type(event.text); }
    Routed operator()(const input::Paste& event) const { return type(event.text); }
    Routed operator()(const input::ImeCommit& event) const { return type(event.text); }

    Routed operator()(const input::ImePreedit& event) const {
        state.preedit = normalize_text_input(event.text, multiline);
        return edited(false);
    }

    Routed operator()(const input::ImeEnabled& event) const {
        if (event.enabled) return unhandled;
        state.preedit.clear();
        return edited(false);
    }

    Routed operator()(const input::AccessibilityAction& event) const {
        const bool replaces_all = event.action == AccessibilityActionKind::SetTextValue;
        const bool replaces = replaces_all || event.action == AccessibilityActionKind::ReplaceSelectedText;
        if (event.target != field || !replaces) return unhandled;
        if (replaces_all) state.select_all();
        state.preedit.clear();
        return edited(state.insert_text(event.text.value_or(""), multiline) || state.delete_selection());
    }

    Routed operator()(const auto&) const { return unhandled; }
};

} // namespace

std::optional<TextFieldOutcome> route_text_field_input(TextFieldState& state, const InputEvent& event, WidgetId field,
                                                       bool multiline) {
    return std::visit(Router{state, field, multiline}, event);
}

} // namespace corvane::ui
