#pragma once

#include "corvane_base/geometry/vec2.hpp"
#include "corvane_gpu/texture.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace corvane::window {

/// The content area changed size; physical pixels.
struct Resized {
    gpu::Extent size;
};
struct ScaleFactorChanged {
    double scale_factor = 1;
};
/// The screen lost what the window showed: present a frame even if nothing changed. A redraw follows.
struct Exposed {};
/// The window stays open until the program ends the loop.
struct CloseRequested {};
struct FocusChanged {
    bool focused = false;
};
/// One for each file of a drop.
struct FileDropped {
    std::filesystem::path path;
};

struct Modifiers {
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool super = false;
    bool operator==(const Modifiers&) const = default;
};
/// Comes ahead of the key or pointer event that it applies to. Losing the focus releases all of them.
struct ModifiersChanged {
    Modifiers modifiers;
};

enum class Key {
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

struct KeyInput {
    Key key = Key::Other;
    /// For `Character`, what the key gives without Shift: "z", "]". For `Other`, a name: "PageDown", "F5", "Shift",
    /// "dead:" and the accent, or "unidentified".
    std::string name;
    /// What a press would type. It may be a control character.
    std::string text;
    bool pressed = false;
    bool repeat = false;
};

/// Answers `Window::set_ime_allowed`.
struct ImeEnabled {
    bool enabled = false;
};
/// The text being composed; empty when composition ends.
struct ImePreedit {
    std::string text;
    /// Start and end, in bytes of `text`; none when the input method hides the caret.
    std::optional<std::pair<std::size_t, std::size_t>> cursor;
};
struct ImeCommit {
    std::string text;
};

/// Physical pixels from the top left of the content; outside it while a drag leaves the window.
struct PointerMoved {
    Point position;
};
struct PointerLeft {};

/// Further buttons have the numbers after `Forward`.
enum class Button : std::uint16_t { Left = 1, Middle, Right, Back, Forward };

/// Happens where the last `PointerMoved` said. Every press gets its release, even when a dialog opens in between.
struct ButtonInput {
    Button button = Button::Left;
    bool pressed = false;
};
/// Notches of a wheel. Positive values move the content right and down.
struct WheelLines {
    Vec2 lines;
};
/// Trackpad scrolling in physical pixels, signed like `WheelLines`.
struct WheelPixels {
    Vec2 pixels;
};
/// Positive when the fingers spread; the natural logarithm of the magnification.
struct Pinch {
    double delta = 0;
};

/// A screen reader has started to look at the window and waits for `Window::update_accessibility`.
struct AccessibilityTreeRequested {};

enum class AccessibleAction { Click, Focus, Increment, Decrement, SetValue, ReplaceSelectedText };

/// Only for a node of the last tree that offered the action.
struct AccessibilityRequest {
    AccessibleAction action = AccessibleAction::Click;
    std::uint64_t target = 0;
    /// A number or a text for `SetValue`, a text for `ReplaceSelectedText`.
    std::variant<std::monostate, double, std::string> data = {};
};

/// Sent through an `EventPoster`.
struct Posted {
    std::uint64_t tag = 0;
};
/// After the input of this turn of the loop, however often a redraw was asked for.
struct RedrawRequested {};
/// The last event of each turn: the moment to call `EventLoop::wake_at`.
struct AboutToWait {};

using Event = std::variant<Resized, ScaleFactorChanged, Exposed, CloseRequested, FocusChanged, FileDropped,
                           ModifiersChanged, KeyInput, ImeEnabled, ImePreedit, ImeCommit, PointerMoved, PointerLeft,
                           ButtonInput, WheelLines, WheelPixels, Pinch, AccessibilityTreeRequested,
                           AccessibilityRequest, Posted, RedrawRequested, AboutToWait>;

} // namespace corvane::window
