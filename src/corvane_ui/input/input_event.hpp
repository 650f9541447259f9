#pragma once

#include "corvane_ui/geometry.hpp"
#include "corvane_ui/text/byte_range.hpp"
#include "corvane_ui/view/widget_id.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::ui {

/// Buttons beyond the named ones keep the window system's own code, cast to this type.
enum class PointerButtonKind : std::uint16_t { Left = 1, Right = 2, Middle = 3, Back = 4, Forward = 5 };

enum class PressState : std::uint8_t { Pressed, Released };

struct ModifierFlags {
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool command = false;

    /// Whether keys are shortcuts now. Control with Alt is not one: some layouts type characters that way.
    bool is_command_like() const { return command || (control && !alt); }

    bool operator==(const ModifierFlags&) const = default;
};

enum class KeyKind : std::uint8_t {
    Tab,
    Enter,
    Space,
    Escape,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Home,
    End,
    Backspace,
    Delete,
    Character,
    Other,
};

struct EditorKey {
    KeyKind kind = KeyKind::Other;
    /// The characters of a `Character` key, the name of an `Other` key, and empty otherwise.
    std::string text;

    /// The key's character in lower case, when it is a single ASCII character.
    std::optional<char> ascii_character() const;

    bool operator==(const EditorKey&) const = default;
};

enum class AccessibilityActionKind : std::uint8_t {
    Focus,
    Click,
    Increment,
    Decrement,
    SetNumericValue,
    ReplaceSelectedText,
    SetTextValue,
};

/// The kinds of `InputEvent`. Positions and deltas are in logical pixels.
namespace input {

struct PointerMoved {
    UiVec2 position;
};

struct PointerButton {
    PointerButtonKind button = PointerButtonKind::Left;
    UiVec2 position;
    PressState state = PressState::Pressed;
};

struct PointerLeft {};

/// Wheel lines, already turned into pixels. A positive delta moves the content right or down.
struct ScrollLines {
    UiVec2 delta;
};

/// Precise scrolling, as from a trackpad.
struct Scroll {
    UiVec2 delta;
};

/// A pinch; a factor above 1 magnifies.
struct Zoom {
    UiVec2 position;
    float factor = 1;
};

struct Key {
    EditorKey key;
    ModifierFlags modifiers;
    PressState state = PressState::Pressed;
};

struct Text {
    std::string text;
};

struct Paste {
    std::string text;
};

struct AccessibilityAction {
    AccessibilityActionKind action = AccessibilityActionKind::Focus;
    float value = 0;
    std::optional<std::string> text;
    WidgetId target;
};

struct ImeEnabled {
    bool enabled = false;
};

/// The input method's composition so far; empty when it ends.
struct ImePreedit {
    std::string text;
    std::optional<ByteRange> cursor;
};

struct ImeCommit {
    std::string text;
};

struct WindowFocus {
    bool focused = false;
};

} // namespace input

using InputEvent =
    std::variant<input::PointerMoved, input::PointerButton, input::PointerLeft, input::ScrollLines, input::Scroll,
                 input::Zoom, input::Key, input::Text, input::Paste, input::AccessibilityAction, input::ImeEnabled,
                 input::ImePreedit, input::ImeCommit, input::WindowFocus>;

/// Everything that happened since the previous frame.
struct UiFrameInput {
    /// In order of arrival.
    std::vector<InputEvent> events;
    /// In seconds; monotonic within a run.
    double time = 0;
    ModifierFlags modifiers;
};

} // namespace corvane::ui
