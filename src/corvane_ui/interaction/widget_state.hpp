#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/rgba.hpp"
#include "corvane_ui/widgets/value_range.hpp"

namespace corvane::ui {

/// Where a dragged widget lands, relative to the button it is dropped on.
enum class DropPlacement : std::uint8_t { Before, Inside, After, None };

/// What one frame's input did to one widget. Fields that do not apply to its kind stay at their defaults.
struct WidgetState {
    /// Text field: the text being edited, with the input method's composition at the caret.
    std::optional<std::string> text;
    std::optional<std::size_t> caret;
    std::optional<ByteRange> selection;
    std::optional<ByteRange> composition;

    /// The part, stop or handle that is being dragged or adjusted.
    std::optional<std::size_t> item;
    std::optional<std::size_t> hovered_handle;
    /// Of a slider, a ruler, a gradient stop or a keyframe.
    std::optional<float> value;
    /// Of a range bar, or the stretch being selected on a keyframe lane.
    std::optional<ValueSpan> range;
    /// The adjusted handle of a Bezier editor.
    std::optional<UiVec2> point;
    std::optional<Rgba> color;
    std::optional<float> hue;
    std::optional<bool> checked;
    /// How far a hovered preset tile is through its cycle.
    std::optional<float> preview_phase;

    /// Pointer movement while pressed, summed over the frame.
    UiVec2 drag_delta;
    /// Scrolling that reached this widget, summed over the frame.
    UiVec2 scroll_delta;
    std::optional<float> zoom_factor;
    /// Where the pointer moved or let go while dragging this widget.
    std::optional<UiVec2> drag_position;
    /// The button this widget was dropped on.
    std::optional<WidgetId> drop_target;
    /// On the button under a drag, where it would land; on the dropped widget, where it did.
    DropPlacement drop_placement = DropPlacement::None;
    ModifierFlags modifiers;

    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    /// Focused by the keyboard or a screen reader: the widget shows a focus ring.
    bool focus_visible = false;
    bool press_started = false;
    bool released = false;
    bool clicked = false;
    bool double_clicked = false;
    /// F2 asked, with the focus on the button, to edit the name of what it stands for, as a row of a list.
    bool rename_requested = false;
    bool focus_gained = false;
    bool focus_lost = false;
    /// Gradient editor: a stop is to be inserted at `value`.
    bool inserted = false;
    /// Gradient editor: stop `item` is to be removed.
    bool removed = false;
    bool changed = false;
    bool drag_started = false;
    /// An edit was completed: a drag ended, a key adjusted the value, or a text field was left.
    bool committed = false;
    /// The widget shows motion that needs further frames.
    bool animating = false;
};

/// One entry per widget that takes input, in tree order, then one per scroll container that moved.
using WidgetStates = OrderedMap<WidgetId, WidgetState>;

/// The widget's state, or a default one when there is none.
const WidgetState& widget_state(const WidgetStates& states, WidgetId id);

} // namespace corvane::ui
