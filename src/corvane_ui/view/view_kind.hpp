#pragma once

#include "corvane_ui/geometry.hpp"
#include "corvane_ui/rgba.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a node is. On every widget, `label` is what a screen reader calls it.

namespace corvane::ui {

struct Row {};
struct Column {};
/// Stacks its children in one box; the only container that honours `Style::absolute`.
struct Overlay {};

using ScrollAxis = Axis;

struct ScrollIndicator {
    float width = 4;
    float inset = 3;
    float min_thumb_length = 24;
    Rgba color{0.5f, 0.5f, 0.5f, 0.5f};
};

/// Scrolls exactly one child.
struct Scroll {
    ScrollAxis axis = Axis::Vertical;
    ScrollIndicator indicator;
};

/// A scrolling list of equal rows whose children are only the rows from `first_item` on that are near the viewport.
struct VirtualList {
    ScrollAxis axis = Axis::Vertical;
    ScrollIndicator indicator;
    std::uint64_t item_count = 0;
    float item_extent = 1;
    std::uint64_t first_item = 0;
    std::uint64_t overscan = 0;
};

/// What a button's `selected` flag tells a screen reader.
enum class SelectedMeans : std::uint8_t {
    /// Nothing: it only draws the button as the one to press.
    Highlight,
    /// Whether it is the one chosen of a set of choices, as a tool, a mode or a format.
    Checked,
    /// Whether it is on, as a toggle that stands alone.
    Toggle,
    /// Whether it is the selected item of a list or tree, as a layer.
    Selected,
};

struct Button {
    bool enabled = true;
    bool selected = false;
    SelectedMeans selected_means = SelectedMeans::Highlight;
    bool draggable = false;
    /// Whether a ghost of the button follows the pointer while it is dragged.
    bool drag_preview = true;
    bool droppable = false;
    /// No fill and no border until hovered, pressed, selected or focused.
    bool quiet = false;
    /// Serves the pointer alone, as a resize handle or a surface that catches clicks around other controls: it is no
    /// tab stop and screen readers are not told of it.
    bool pointer_only = false;
    /// Opens a menu beside the menu that holds it: Right opens it from the keyboard, and Left in it comes back.
    bool opens_submenu = false;
    /// Shows the current choice of what its name says, as a drop-down's trigger beside its label: a screen reader
    /// reads the name, and the text shown as the value.
    bool shows_value = false;
    /// The icon's code point, as UTF-8.
    std::optional<std::string> icon;
    std::optional<std::string> text;
    /// The accessible name; also shown when there is neither icon nor text.
    std::string name;
    /// The keys that do what it does, as the menu that holds it shows them beside it: "Ctrl+S".
    std::string shortcut;
};

struct Checkbox {
    std::string label;
    bool checked = false;
    bool enabled = true;
};

struct TextField {
    std::string label;
    std::string value;
    std::optional<std::string> placeholder;
    bool multiline = false;
    bool enabled = true;
    /// Takes the keyboard, its text selected, in the frame it appears: a field that replaces what was just
    /// double-clicked is typed into at once.
    bool autofocus = false;
    /// Filters what is shown as it is typed. Its Enter ends the edit as in any field, and presses no default button
    /// of the window around it: a query is not a request to act.
    bool search = false;
};

enum class PreviewSubject : std::uint8_t { Object, Text };
enum class PreviewWaveform : std::uint8_t { Sweep, PingPong, Sine, Bounce, Elastic };

/// The pose that a preset tile's subject reaches at full progress, and how it gets there.
struct PresetPreview {
    PreviewSubject subject = PreviewSubject::Object;
    PreviewWaveform waveform = PreviewWaveform::Sweep;
    /// From -1 to 1, in halves of the room that the stage leaves around the subject.
    UiVec2 offset{0, 0};
    UiVec2 scale{1, 1};
    /// In degrees.
    float rotation = 0;
    float opacity = 1;
    /// Per second.
    float cycles = 1;
};

struct AnimationPresetTile {
    std::string label;
    PresetPreview preview;
    bool enabled = true;
};

struct Slider {
    std::string label;
    float value = 0;
    float min = 0;
    float max = 1;
    float step = 0;
    bool enabled = true;
    /// Shows how far a task has gone rather than a value to set: read-only, and told as a progress bar.
    bool progress = false;
};

struct TimelineRuler {
    std::string label;
    /// The playhead.
    float value = 0;
    float min = 0;
    float max = 1;
    float step = 0;
    float major_step = 1;
    std::uint32_t minor_divisions = 1;
    /// Shows a second handle, which ranges from `duration_min` to `duration_max`.
    std::optional<float> duration;
    float duration_min = 0;
    float duration_max = 1;
    bool enabled = true;
};

struct ColorPicker {
    std::string label;
    Rgba color = white;
    bool show_alpha = true;
    bool enabled = true;
};

struct GradientStop {
    float offset = 0;
    Rgba color;
    bool selected = false;
};

struct GradientEditor {
    std::string label;
    /// Ordered by offset.
    std::vector<GradientStop> stops;
    bool enabled = true;
};

struct AnimationRangeBar {
    std::string label;
    float start = 0;
    float end = 1;
    float min = 0;
    float max = 1;
    /// The values at the node's left and right edge. A view that is empty or not finite shows `min` to `max`.
    float view_min = 0;
    float view_max = 0;
    float step = 0;
    std::optional<float> playhead;
    /// Lets the end be dragged past `max`.
    bool extend_end = false;
    /// Shown as a dot at the start, which moves but cannot be resized.
    bool fixed = false;
    bool selected = false;
    bool enabled = true;
};

struct KeyframeHandle {
    float value = 0;
    bool selected = false;
};

struct KeyframeLane {
    std::string label;
    std::vector<KeyframeHandle> handles;
    float min = 0;
    float max = 1;
    float step = 0;
    std::optional<float> playhead;
    bool enabled = true;
};

struct BezierHandle {
    float x = 0;
    float y = 0;
    bool selected = false;
};

struct CubicBezierEditor {
    std::string label;
    std::array<BezierHandle, 2> handles{};
    float x_step = 0.01f;
    float y_step = 0.01f;
    bool enabled = true;
};

struct Label {
    std::string text;
    /// Drawn only: it repeats what the control it belongs to tells a screen reader itself, as the keys written
    /// beside a menu item, which the item tells as its shortcut.
    bool decoration = false;
};

/// The lines that join a row of a tree to its parent.
struct TreeConnector {
    /// One per ancestor level: whether that level's vertical line passes this row.
    std::vector<bool> guides;
    bool is_last = false;
};

struct Separator {};
struct Spacer {};

using ViewKind =
    std::variant<Row, Column, Overlay, Scroll, VirtualList, Button, Checkbox, TextField, AnimationPresetTile, Slider,
                 TimelineRuler, ColorPicker, GradientEditor, AnimationRangeBar, KeyframeLane, CubicBezierEditor, Label,
                 TreeConnector, Separator, Spacer>;

/// Whether the node takes input: it is then a tab stop and can be hit, pressed, focused and dragged.
bool is_enabled_interactive(const ViewKind& kind);
/// The widgets that turn a drag into a value, from the slider to the Bezier editor.
bool is_value_widget(const ViewKind& kind);

} // namespace corvane::ui
