#pragma once

#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/widgets/widget_context.hpp"

// The inside of `interaction_pass`.

namespace corvane::ui {

/// One pass in progress. Throughout it, the pressed and the focused widget are nodes of `layout` that take input.
struct FrameInteraction {
    UiInteractionState& state;
    const UiFrameInput& input;
    const UiLayout& layout;
    const TextMeasurer& measurer;
    /// The focus before this frame's events.
    std::optional<WidgetId> initial_focus;
    InteractionOutput output;
    /// The widget that the keyboard, a screen reader or a window opening gave the focus, to be scrolled into view.
    std::optional<WidgetId> revealed;
    /// A window or popup closed, or the view was replaced, before this frame's events, and the focus went back to
    /// what opened it or to the first control.
    bool restored_focus = false;

    /// Null unless the node is in the frame and takes input.
    const LayoutNode* widget(std::optional<WidgetId> id) const;
    WidgetState& state_of(const LayoutNode& node) { return output.states[node.id]; }
    WidgetContext context_of(const LayoutNode& node);
};

// pointer_events.cpp
void handle_event(FrameInteraction& frame, const input::PointerMoved& event);
void handle_event(FrameInteraction& frame, const input::PointerButton& event);
void handle_event(FrameInteraction& frame, const input::PointerLeft& event);
void handle_event(FrameInteraction& frame, const input::Zoom& event);
/// What a click does to a button, checkbox or preset tile, whether it came from the pointer or not.
void report_click(const LayoutNode& node, WidgetState& state);

// scroll_events.cpp
void handle_event(FrameInteraction& frame, const input::Scroll& event);
void handle_event(FrameInteraction& frame, const input::ScrollLines& event);

// focus_events.cpp
void handle_event(FrameInteraction& frame, const input::Key& event);
void handle_event(FrameInteraction& frame, const input::AccessibilityAction& event);
void handle_event(FrameInteraction& frame, const input::WindowFocus& event);
/// What Enter and Space do to a button, checkbox or preset tile.
void activate(FrameInteraction& frame, const LayoutNode& node);
/// Clicks what Escape closes with the focus on `focus`. Returns whether there was such a button.
bool escape_from(FrameInteraction& frame, std::optional<WidgetId> focus);
/// Clicks the default button of the window or dialog that holds the field Enter committed, when it can be pressed,
/// and gives it the focus as a press by the keys would.
void press_default_button(FrameInteraction& frame, std::optional<WidgetId> field);

// focus_scopes.cpp
/// Gives the focus to the windows and popups that have opened, and back to what opened those that have gone; where
/// that is gone too, or a new view has replaced the one that held the focus, to the first control.
void follow_focus_scopes(FrameInteraction& frame);
/// Gives the focus to the control that Tab reaches first, so that the keyboard is never left on nothing, where Tab
/// would start from nowhere and a screen reader hear nothing.
void focus_first_control(FrameInteraction& frame);
/// Notes which windows and popups hold the focus as the pass ends.
void note_focus_holders(FrameInteraction& frame);
/// Tab and Shift+Tab, kept within the menu or modal window that holds the focus.
void tab_to_next_stop(FrameInteraction& frame, bool backwards);
/// The arrows, Home and End in a menu or drop-down list: those along its items go round them, Home and End go to
/// either end, and across them Right opens a submenu and Left closes it again. Returns whether the menu took the key.
bool move_within_menu(FrameInteraction& frame, KeyKind key);
/// Up and Down from a field of one line in a menu, as a list's search, which has no lines to move over: they go on to
/// the menu's items. Returns whether the event went so.
bool leave_search_field(FrameInteraction& frame, const InputEvent& event);
/// What Escape clicks with the focus on `from`: the cancel or close button of the innermost window or menu that
/// holds it, else of the open modal window. Null when there is none.
const LayoutNode* escape_target(const FrameInteraction& frame, std::optional<WidgetId> from);
/// The default button of the innermost window or dialog that holds `field`, when it is a button that can be pressed;
/// else null, as for a search field, whose Enter belongs to its search.
const LayoutNode* default_button_of(const FrameInteraction& frame, std::optional<WidgetId> field);
/// Whether a menu or drop-down list holds the focus.
bool focus_in_menu(const FrameInteraction& frame);
/// Scrolls every container that holds the widget in `revealed` until it shows, when it still has the focus.
void reveal_focus(FrameInteraction& frame);

// listed_focus.cpp
/// Where a focus kept for an unbuilt row stands among the tab stops: its list's node, and the first node after it.
struct ListedPlace {
    std::size_t list = 0;
    std::size_t boundary = 0;
};
/// Whether the focus names no node of the layout but an item that its virtual list scrolled out of its rows.
bool focus_kept_by_list(const UiInteractionState& state, const UiLayout& layout);
/// Notes which item of a virtual list holds the focus, when one does.
void remember_focus_in_list(UiInteractionState& state, const UiLayout& layout);
/// Where the focus stands when a virtual list keeps it for a row it does not build; none otherwise.
std::optional<ListedPlace> listed_focus_place(const FrameInteraction& frame);

// text_field_events.cpp. Each does nothing for a node that is not a text field.
void sync_text_field(FrameInteraction& frame, const LayoutNode& node);
/// Returns whether a focused text field took the event.
bool offer_to_focused_text_field(FrameInteraction& frame, const InputEvent& event);
enum class CaretMode { Press, ShiftPress, Drag };
void place_text_caret(FrameInteraction& frame, const LayoutNode& node, CaretMode mode, UiVec2 point);
/// Selects the whole text of a field of one line that the keyboard moved into, so that what is typed replaces it.
void select_whole_text(FrameInteraction& frame, const LayoutNode& node);
/// Commits the edit of a field that lost the focus, unless Escape cancelled it.
void finish_text_edit(FrameInteraction& frame, const LayoutNode& node);

// focus_events.cpp, also before the events
/// Gives the focus back to the control that had it as another window took the keyboard or the control was greyed,
/// once the keyboard is back and the control can be used. Returns whether it did.
bool return_focus(UiInteractionState& state, const UiLayout& layout);

} // namespace corvane::ui
