#pragma once

#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/text/text_field_state.hpp"
#include "corvane_ui/widgets/range_bar.hpp"

#include <unordered_map>
#include <variant>

namespace corvane::ui {

/// What widgets remember between frames. An entry that goes unused for 600 frames is forgotten.
class WidgetMemory {
public:
    /// Starts the next frame and forgets what has grown too old.
    void begin_frame();

    // Each of these creates its entry when there is none, or when the id last belonged to another kind of widget.
    TextFieldState& text_field_memory(WidgetId id, std::string_view value);
    float& scroll_offset_memory(WidgetId id);
    /// The last hue of a colour picker, which a grey colour would otherwise lose.
    float& hue_memory(WidgetId id);

    /// Zero for an unknown id. Creates nothing.
    float stored_scroll_offset(WidgetId id) const;

private:
    struct ScrollOffset {
        float offset;
    };
    struct Hue {
        float turns;
    };
    struct Entry {
        std::variant<ScrollOffset, Hue, TextFieldState> value;
        std::uint64_t last_used = 0;
    };

    Entry& touch(WidgetId id);

    std::unordered_map<WidgetId, Entry> entries_;
    std::uint64_t frame_ = 0;
};

/// How a drag of a ruler's duration handle began. The scale is fixed, since the ruler rescales as the duration grows.
struct DurationOrigin {
    float duration = 0;
    float press_x = 0;
    float units_per_pixel = 0;
};

/// How a drag of a range bar began.
struct RangeBarOrigin {
    RangeBarValues values;
    UiRect rect;
    float press_x = 0;
};

/// How far, in pixels, the pointer may stray during a click or between two.
inline constexpr float click_slop = 4;

/// The left button, held on a widget.
struct Press {
    WidgetId widget;
    /// Where the button went down.
    UiVec2 origin;
    /// The part of a value widget that follows the pointer.
    std::optional<std::size_t> part;
    std::optional<DurationOrigin> duration_origin;
    std::optional<RangeBarOrigin> range_bar_origin;
    /// Where a range selection on the empty part of a keyframe lane began.
    std::optional<float> lane_range_start;
    /// How far right of the press the pressed keyframe handle sits, so that it moves with the pointer from where it
    /// was rather than jumping under it: a click to select a handle leaves its time alone.
    float handle_offset = 0;
    /// The widget itself is being dragged, to be dropped somewhere.
    bool dragging = false;

    /// Whether `point` is too far from the origin for the press to be a click.
    bool has_travelled_to(UiVec2 point) const { return (point - origin).length_squared() >= click_slop * click_slop; }
};

struct Click {
    WidgetId widget;
    double time = 0;
    UiVec2 position;
};

/// A window or popup of the last frame, and the widget that had the focus as it came.
struct OpenFocusScope {
    WidgetId scope;
    std::optional<WidgetId> opener;
    /// The focus was within it as the last frame ended.
    bool held_focus = false;
};

/// The item of a virtual list that holds the focused widget, by its place in the list.
struct ListedFocus {
    WidgetId list;
    std::uint64_t item = 0;
};

/// All that the toolkit keeps from one frame to the next.
struct UiInteractionState {
    std::optional<WidgetId> hovered;
    /// The widget that the pointer last entered, and when.
    std::optional<std::pair<WidgetId, double>> hover_start;
    /// The hovered widget once the button has gone down on it since the pointer entered it: its tooltip stays
    /// away until the pointer leaves, so that it never covers the menu or the change that the press brought.
    std::optional<WidgetId> pressed_since_entered;
    std::optional<Press> press;
    std::optional<WidgetId> focus;
    /// Where the focus stands when a virtual list holds it. The focus belongs to the item rather than to the row drawn
    /// for it: it stays while the list scrolls the item out of the rows it builds, and shows again with it.
    std::optional<ListedFocus> focus_in_list;
    /// The focus was moved by the keyboard or a screen reader rather than by the pointer, and shows a ring.
    bool focus_visible = false;
    /// The windows and popups of the last frame, in the order they opened.
    std::vector<OpenFocusScope> focus_scopes;
    /// The view that fills the window, as `show_view` last named it.
    std::optional<WidgetId> view;
    /// Another view has replaced it since the last pass.
    bool view_replaced = false;
    /// The focused control that has left the tree since the last pass, as a card of a window that gave way to the
    /// page it opened there, or a clip's delete button that removed the clip.
    std::optional<WidgetId> focus_vanished;
    /// The tab stops that Tab went round from the focus as the last pass ended, in order: where a focused control
    /// leaves the tree, the one that followed it, or else preceded it, takes the focus.
    std::vector<WidgetId> stops_around_focus;
    /// The focus was in a menu or drop-down list as the last frame ended. An Escape then closes that one alone, by
    /// its own button, where it would close every open popup at once: a submenu gives the focus back to its item in
    /// the menu, which stays open.
    bool focus_in_menu = false;
    /// The field that took the keyboard by itself when it appeared; it does so again only once it has gone.
    std::optional<WidgetId> autofocused;
    /// The control that had the keyboard as that field took it, and whether it showed its ring, as the row whose name
    /// the field opened to edit. Enter or Escape in the field, which end its edit without moving on, give it back.
    std::optional<std::pair<WidgetId, bool>> autofocus_opener;
    /// The focus, and whether it showed its ring, as it was taken from a control that could not keep it: another
    /// window, such as a file dialog, took the keyboard, or the control was greyed, as the export button while the
    /// export it started runs. It comes back once the window has the keyboard and the control can be used, unless
    /// the focus went elsewhere meanwhile, so that the keys go on where they were.
    std::optional<std::pair<WidgetId, bool>> focus_to_return;
    bool window_has_keyboard = true;
    /// The control that the keyboard let go of without moving on, as a field does on Enter or Escape: the next Tab
    /// goes on from it rather than from the window's first control.
    std::optional<WidgetId> tab_from;
    std::optional<Click> last_click;
    std::optional<UiVec2> pointer;
    WidgetMemory memory;

    std::optional<WidgetId> pressed() const;
    /// The widget being dragged for drag-and-drop.
    std::optional<WidgetId> dragging() const;
};

/// The scroll offsets to lay the next frame out with. The source refers to `state`, which must outlive it.
ScrollOffsetSource stored_scroll_offsets(const UiInteractionState& state);

struct HoverDuration {
    WidgetId widget;
    double seconds = 0;
};

/// How long the pointer has rested on the hovered widget.
std::optional<HoverDuration> hover_duration(const UiInteractionState& state, double now);

} // namespace corvane::ui
