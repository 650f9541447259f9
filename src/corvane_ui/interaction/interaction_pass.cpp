#include "corvane_ui/interaction/interaction_pass.hpp"

#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/interaction/hit_test.hpp"
#include "corvane_ui/widgets/keyframe_lane.hpp"
#include "corvane_ui/widgets/range_bar_input.hpp"
#include "corvane_ui/widgets/value_widget.hpp"

namespace corvane::ui {
namespace {

const LayoutNode* find_widget(const UiLayout& layout, std::optional<WidgetId> id) {
    const LayoutNode* node = id ? layout.find(*id) : nullptr;
    return node && node->takes_input() ? node : nullptr;
}

/// The tree is new every frame, so what was pressed or focused may be gone, disabled, or short of a handle. A
/// focused row that a virtual list scrolled away is not gone; a control that cannot be used for now takes the focus
/// back when it can.
void drop_stale_targets(UiInteractionState& state, const UiLayout& layout) {
    if (!find_widget(layout, state.focus) && !focus_kept_by_list(state, layout)) {
        if (state.focus && layout.find(*state.focus)) {
            state.focus_to_return.emplace(*state.focus, state.focus_visible);
        } else if (state.focus) {
            state.focus_vanished = state.focus;
        }
        state.focus.reset();
        state.focus_in_list.reset();
    }
    const LayoutNode* pressed = find_widget(layout, state.pressed());
    if (!pressed || (state.press->part && *state.press->part >= count_parts(*pressed))) state.press.reset();
}

/// The first enabled field that asks for the keyboard takes it once, with its whole text selected, from `had_focus`,
/// the focus as the pass began. The field that took it in this call, if one did.
std::optional<WidgetId> take_autofocus(UiInteractionState& state, const UiLayout& layout,
                                       std::optional<std::pair<WidgetId, bool>> had_focus) {
    const auto wants_keyboard = [](const LayoutNode& node) {
        const auto* field = node.as<TextField>();
        return field && field->autofocus && node.takes_input();
    };
    const auto found = std::ranges::find_if(layout.nodes, wants_keyboard);
    if (found == layout.nodes.end()) {
        state.autofocused.reset();
        state.autofocus_opener.reset();
        return std::nullopt;
    }
    if (state.autofocused == found->id) return std::nullopt;
    state.autofocused = found->id;
    state.autofocus_opener = had_focus;
    state.focus = found->id;
    TextFieldState& edit = state.memory.text_field_memory(found->id, found->as<TextField>()->value);
    edit.reset(found->as<TextField>()->value);
    edit.select_all();
    return found->id;
}

void follow_moved_range_bar(UiInteractionState& state, const UiLayout& layout) {
    if (!state.press || !state.press->range_bar_origin) return;
    const LayoutNode& node = *layout.find(state.press->widget);
    if (const auto* bar = node.as<AnimationRangeBar>()) {
        reanchor_range_bar(*bar, node.rect, state.pointer, *state.press->range_bar_origin);
    }
}

/// Starts every widget's state from what the tree says, and keeps the memory of every node in the tree alive.
void sync_nodes(FrameInteraction& frame) {
    frame.output.states.reserve(std::ranges::count_if(frame.layout.nodes, &LayoutNode::takes_input));
    for (const LayoutNode& node : frame.layout.nodes) {
        if (node.scroll) frame.state.memory.scroll_offset_memory(node.id) = node.scroll->offset;
        if (node.is<ColorPicker>()) frame.state.memory.hue_memory(node.id);
        if (!node.takes_input()) continue;

        WidgetState& state = frame.state_of(node);
        state.modifiers = frame.input.modifiers;
        if (const auto* checkbox = node.as<Checkbox>()) state.checked = checkbox->checked;
        sync_text_field(frame, node);
        sync_value_widget(node, frame.context_of(node));
    }
}

bool is_press_of(const InputEvent& event, KeyKind kind) {
    const auto* key = std::get_if<input::Key>(&event);
    return key && key->state == PressState::Pressed && key->key.kind == kind;
}

void dispatch(FrameInteraction& frame, const InputEvent& event) {
    const std::optional<WidgetId> focus = frame.state.focus;
    if (leave_search_field(frame, event)) return;
    if (offer_to_focused_text_field(frame, event)) {
        const bool left_field = !frame.state.focus;
        // Escape in a field of a window both leaves the field, undoing its edit, and closes the window; Enter that
        // commits it, Ctrl+Enter in a field of several lines, presses the window's default button.
        if (left_field && is_press_of(event, KeyKind::Escape)) escape_from(frame, focus);
        if (left_field && is_press_of(event, KeyKind::Enter)) press_default_button(frame, focus);
        return;
    }
    std::visit(
        [&](const auto& payload) {
            if constexpr (requires { handle_event(frame, payload); }) handle_event(frame, payload);
        },
        event);
}

void handle_events(FrameInteraction& frame) {
    for (const InputEvent& event : frame.input.events) {
        const LayoutNode* focused = frame.widget(frame.state.focus);
        dispatch(frame, event);
        // A slow frame can hold a whole visit to a text field, whose edit must not be lost either.
        if (focused && frame.state.focus != focused->id) finish_text_edit(frame, *focused);
    }
}

std::optional<WidgetId> widget_under_pointer(const UiInteractionState& state, const UiLayout& layout) {
    return state.pointer ? hit_test(layout, *state.pointer) : std::nullopt;
}

void update_hover(FrameInteraction& frame) {
    UiInteractionState& state = frame.state;
    const auto hovered = widget_under_pointer(state, frame.layout);
    if (hovered != state.hovered) {
        state.hover_start = hovered ? std::optional(std::pair(*hovered, frame.input.time)) : std::nullopt;
        // A press in this frame may have been the pointer's first on the widget it entered.
        if (state.pressed_since_entered != hovered) state.pressed_since_entered.reset();
    }
    state.hovered = hovered;

    const LayoutNode* node = frame.widget(hovered);
    if (!node) return;
    WidgetState& widget = frame.state_of(*node);
    if (const auto* lane = node->as<KeyframeLane>()) {
        widget.hovered_handle = hovered_keyframe(*lane, node->rect, *state.pointer);
    } else if (const auto* tile = node->as<AnimationPresetTile>()) {
        const double seconds = hover_duration(state, frame.input.time).value_or(HoverDuration{}).seconds;
        widget.preview_phase = static_cast<float>(std::fmod(tile->preview.cycles * seconds, 1.0));
        widget.animating = true;
    }
}

void mark_flags(const UiInteractionState& state, WidgetStates& states) {
    for (auto& [id, widget] : states) {
        widget.hovered = id == state.hovered;
        widget.pressed = id == state.pressed();
        widget.focused = id == state.focus;
        widget.focus_visible = widget.focused && state.focus_visible;
    }
}

void mark_drop_target(FrameInteraction& frame) {
    const auto dragged = frame.state.dragging();
    if (!dragged || !frame.state.pointer) return;
    const auto drop = drop_placement_at(frame.layout, *dragged, *frame.state.pointer);
    if (!drop) return;
    frame.output.states[drop->target].drop_placement = drop->placement;
    frame.output.states[drop->target].animating = true;
    frame.output.states[*dragged].animating = true;
}

/// A field given the keyboard by autofocus and left again by an event of the same frame lost it too.
void mark_focus_change(FrameInteraction& frame, std::optional<WidgetId> autofocused) {
    for (const std::optional<WidgetId>& had : {frame.initial_focus, autofocused})
        if (had && had != frame.state.focus && frame.widget(had)) frame.output.states[*had].focus_lost = true;
    if (frame.state.focus && frame.state.focus != frame.initial_focus)
        frame.output.states[*frame.state.focus].focus_gained = true;
}

} // namespace

const LayoutNode* FrameInteraction::widget(std::optional<WidgetId> id) const { return find_widget(layout, id); }

WidgetContext FrameInteraction::context_of(const LayoutNode& node) {
    return {node.id, node.rect, state_of(node), state.memory, state.pressed() == node.id ? &*state.press : nullptr};
}

InteractionOutput interaction_pass(UiInteractionState& state, const UiFrameInput& input, const UiLayout& layout,
                                   const TextMeasurer& measurer) {
    state.memory.begin_frame();
    // Before the row that opened a field in place of itself is found gone.
    const auto had_focus = state.focus ? std::optional(std::pair(*state.focus, state.focus_visible)) : std::nullopt;
    drop_stale_targets(state, layout);
    const bool focus_came_back = return_focus(state, layout);
    const std::optional<WidgetId> initial_focus = state.focus;
    follow_moved_range_bar(state, layout);

    FrameInteraction frame{state, input, layout, measurer, initial_focus};
    if (focus_came_back && state.focus_visible) frame.revealed = state.focus;
    sync_nodes(frame);
    // After the sync, which keeps the edit of the field that had the focus until then, so that it can be committed.
    follow_focus_scopes(frame);
    const std::optional<WidgetId> autofocused = take_autofocus(state, layout, had_focus);
    if (autofocused) sync_text_field(frame, *layout.find(*autofocused));
    handle_events(frame);
    note_focus_holders(frame);
    reveal_focus(frame);
    update_hover(frame);
    mark_flags(state, frame.output.states);
    mark_drop_target(frame);
    mark_focus_change(frame, autofocused);
    state.focus_in_menu = focus_in_menu(frame);
    remember_focus_in_list(state, layout);
    return std::move(frame.output);
}

void show_view(UiInteractionState& state, WidgetId view) {
    if (state.view && *state.view != view) state.view_replaced = true;
    state.view = view;
}

void sync_widget_flags(UiInteractionState& state, const UiLayout& layout, WidgetStates& states) {
    drop_stale_targets(state, layout);
    state.hovered = widget_under_pointer(state, layout);
    for (const LayoutNode& node : layout.nodes) {
        if (node.takes_input() && !states.contains(node.id)) states.insert(node.id, {});
    }
    mark_flags(state, states);
}

CursorIcon hovered_cursor_icon(const UiLayout& layout, const WidgetStates& states) {
    const LayoutNode* top = nullptr;
    for (const auto& [id, state] : states) {
        const LayoutNode* node = state.hovered || state.pressed ? layout.find(id) : nullptr;
        if (node && (!top || node->paint_order > top->paint_order)) top = node;
    }
    return top ? top->style.cursor : CursorIcon::Default;
}

} // namespace corvane::ui
