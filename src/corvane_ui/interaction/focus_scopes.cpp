#include "corvane_ui/interaction/frame_interaction.hpp"

#include <algorithm>
#include <ranges>
#include <utility>

namespace corvane::ui {
namespace {

/// How far a focus ring reaches past its control, which scrolling into view must show as well.
constexpr float focus_ring_reach = 3;

std::optional<std::size_t> index_of(const UiLayout& layout, std::optional<WidgetId> id) {
    const auto found = id ? layout.ids.find(*id) : layout.ids.end();
    return found == layout.ids.end() ? std::nullopt : std::optional(found->second);
}

FocusScopeKind kind_of(const LayoutNode& node) { return node.style.focus_scope->kind; }

/// The scopes that hold the node, innermost first.
std::vector<std::size_t> scopes_around(const UiLayout& layout, std::size_t index) {
    std::vector<std::size_t> scopes;
    for (std::optional<std::size_t> at = index; at; at = layout.nodes[*at].parent)
        if (layout.nodes[*at].style.focus_scope) scopes.push_back(*at);
    return scopes;
}

/// The last modal window of the frame: what it holds back stays out of reach of the keyboard even when the pointer
/// put the focus there.
std::optional<std::size_t> open_modal(const UiLayout& layout) {
    for (std::size_t index = layout.nodes.size(); index-- > 0;) {
        const LayoutNode& node = layout.nodes[index];
        if (node.style.focus_scope && kind_of(node) == FocusScopeKind::Modal) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> innermost(const UiLayout& layout, std::optional<std::size_t> focused,
                                     std::initializer_list<FocusScopeKind> kinds) {
    if (!focused) return std::nullopt;
    for (const std::size_t scope : scopes_around(layout, *focused))
        if (std::ranges::find(kinds, kind_of(layout.nodes[scope])) != kinds.end()) return scope;
    return std::nullopt;
}

void append_stops(const UiLayout& layout, std::size_t first, std::size_t end, std::vector<std::size_t>& stops) {
    for (std::size_t index = first; index < end; ++index)
        if (layout.nodes[index].is_tab_stop()) stops.push_back(index);
}

std::vector<std::size_t> stops_within(const UiLayout& layout, std::size_t scope) {
    std::vector<std::size_t> stops;
    append_stops(layout, scope, layout.nodes[scope].subtree_end, stops);
    return stops;
}

/// The tab stops that Tab goes round from the focused node: those of the menu or modal window that holds it, or of
/// the open modal window; else those of every window that leaves the rest usable, then the rest.
std::vector<std::size_t> tab_cycle(const UiLayout& layout, std::optional<std::size_t> focused) {
    using enum FocusScopeKind;
    if (auto confined = innermost(layout, focused, {Menu, Modal}).or_else([&] { return open_modal(layout); }))
        return stops_within(layout, *confined);

    std::vector<std::size_t> stops;
    std::vector<bool> in_window(layout.nodes.size(), false);
    for (std::size_t index = 0; index < layout.nodes.size();) {
        const LayoutNode& node = layout.nodes[index];
        if (!node.style.focus_scope || kind_of(node) != Window) {
            ++index;
            continue;
        }
        append_stops(layout, index, node.subtree_end, stops);
        std::fill(in_window.begin() + index, in_window.begin() + node.subtree_end, true);
        index = node.subtree_end;
    }
    for (std::size_t index = 0; index < layout.nodes.size(); ++index)
        if (!in_window[index] && layout.nodes[index].is_tab_stop()) stops.push_back(index);
    return stops;
}

/// The first stop at or after `boundary` in the tree, or the one before it, going round.
std::optional<std::size_t> step_from(const std::vector<std::size_t>& stops, std::size_t boundary, bool backwards) {
    if (stops.empty()) return std::nullopt;
    const auto after = std::ranges::find_if(stops, [&](std::size_t stop) { return stop >= boundary; });
    const std::size_t at = static_cast<std::size_t>(after - stops.begin());
    return stops[(at + (backwards ? stops.size() - 1 : 0)) % stops.size()];
}

/// The stop after or before the current one, going round. From a node that is no stop, such as a resize handle that
/// a click focused, the stops on either side of it in the tree are next; with none, the first or the last.
std::optional<std::size_t> step_through(const std::vector<std::size_t>& stops, std::optional<std::size_t> current,
                                        bool backwards) {
    if (stops.empty()) return std::nullopt;
    const std::size_t count = stops.size();
    const auto found = current ? std::ranges::find(stops, *current) : stops.end();
    if (found != stops.end()) {
        const std::size_t at = static_cast<std::size_t>(found - stops.begin());
        return stops[(at + (backwards ? count - 1 : 1)) % count];
    }
    if (!current) return backwards ? stops.back() : stops.front();
    return step_from(stops, *current + 1, backwards);
}

bool is_choice(const LayoutNode& node) {
    return node.is<Button>() || node.is<Checkbox>() || node.is<AnimationPresetTile>() || node.is<TextField>();
}

/// Where the focus goes as a scope opens: a menu's search field or its chosen item; a dialog's first field; a
/// window's first control but the one that closes it.
std::optional<std::size_t> first_focus(const UiLayout& layout, std::size_t scope) {
    const std::vector<std::size_t> stops = stops_within(layout, scope);
    if (stops.empty()) return std::nullopt;
    const FocusScope& focus_scope = *layout.nodes[scope].style.focus_scope;
    const auto first_where = [&](auto&& wanted) -> std::optional<std::size_t> {
        const auto found = std::ranges::find_if(stops, [&](std::size_t index) { return wanted(layout.nodes[index]); });
        return found == stops.end() ? std::nullopt : std::optional(*found);
    };
    if (focus_scope.kind == FocusScopeKind::Menu) {
        return first_where([](const LayoutNode& node) { return node.is<TextField>(); })
            .or_else([&] {
                return first_where([](const LayoutNode& node) {
                    const auto* button = node.as<Button>();
                    return button && button->selected;
                });
            })
            .value_or(stops.front());
    }
    // A dialog is there to be filled in: its first field, where there is one.
    const auto field = focus_scope.kind == FocusScopeKind::Modal
                           ? first_where([](const LayoutNode& node) { return node.is<TextField>(); })
                           : std::nullopt;
    return field
        .or_else([&] { return first_where([&](const LayoutNode& node) { return node.id != focus_scope.escape; }); })
        .value_or(stops.front());
}

void focus_on(FrameInteraction& frame, std::size_t index) {
    const bool moved = frame.state.focus != frame.layout.nodes[index].id;
    frame.state.focus = frame.layout.nodes[index].id;
    frame.revealed = frame.state.focus;
    if (moved) select_whole_text(frame, frame.layout.nodes[index]);
}

/// Whether a menu's items stand side by side, as a bar of actions, rather than one above the other.
bool in_one_row(const UiLayout& layout, const std::vector<std::size_t>& stops) {
    if (stops.size() < 2) return false;
    for (std::size_t at = 1; at < stops.size(); ++at) {
        const UiRect& before = layout.nodes[stops[at - 1]].rect;
        const UiRect& item = layout.nodes[stops[at]].rect;
        if (item.x0 < before.x1 || item.y0 >= before.y1 || item.y1 <= before.y0) return false;
    }
    return true;
}

/// The menu that a submenu trigger opened, while it is open.
std::optional<std::size_t> submenu_of(const UiLayout& layout, WidgetId trigger) {
    for (std::size_t index = 0; index < layout.nodes.size(); ++index) {
        const auto& scope = layout.nodes[index].style.focus_scope;
        if (scope && scope->kind == FocusScopeKind::Menu && scope->escape == trigger) return index;
    }
    return std::nullopt;
}

/// Right on an item that opens a submenu opens it, which then takes the focus as any menu does; when it is open
/// already, the focus goes into it.
void into_submenu(FrameInteraction& frame, const LayoutNode& item) {
    const auto* trigger = item.as<Button>();
    if (!trigger || !trigger->opens_submenu) return;
    if (const auto open = submenu_of(frame.layout, item.id)) {
        if (const auto first = first_focus(frame.layout, *open)) focus_on(frame, *first);
        return;
    }
    activate(frame, item);
}

/// Left in a submenu closes it as its trigger does and gives the focus back to that item of the menu around it. A
/// menu of its own, or a list, has no menu to go back to.
void back_to_parent_menu(FrameInteraction& frame, std::size_t menu) {
    const LayoutNode& submenu = frame.layout.nodes[menu];
    const LayoutNode* trigger = frame.widget(submenu.style.focus_scope->escape);
    if (!trigger || !trigger->as<Button>() || !trigger->as<Button>()->opens_submenu) return;
    activate(frame, *trigger);
    focus_on(frame, *index_of(frame.layout, trigger->id));
}

/// The stop that followed `gone` as the last pass ended and is a stop still, or else the nearest that preceded it.
std::optional<std::size_t> stop_in_place_of(const UiLayout& layout, const std::vector<WidgetId>& stops, WidgetId gone) {
    const auto at = std::ranges::find(stops, gone);
    if (at == stops.end()) return std::nullopt;
    const auto still_a_stop = [&](WidgetId id) {
        const auto index = index_of(layout, id);
        return index && layout.nodes[*index].is_tab_stop();
    };
    const auto after = std::ranges::find_if(std::next(at), stops.end(), still_a_stop);
    if (after != stops.end()) return index_of(layout, *after);
    const auto before = std::ranges::find_if(std::make_reverse_iterator(at), stops.rend(), still_a_stop);
    return before != stops.rend() ? index_of(layout, *before) : std::nullopt;
}

/// The control that held the focus has left the tree. A window or menu that stays open and held it gives the focus to
/// its first control, as it would on opening, as a template's card that gave way to the form it opened; elsewhere the
/// stop that followed it takes it, as the next layer after a layer deleted, or the one before it when it was the
/// last. So the keys go on where they were, and a screen reader hears where that is.
void refocus_after(FrameInteraction& frame, const std::vector<OpenFocusScope>& kept, WidgetId gone) {
    const auto latest_first = std::views::reverse(kept);
    const auto holder = std::ranges::find_if(latest_first, &OpenFocusScope::held_focus);
    const auto place = holder != latest_first.end()
                           ? first_focus(frame.layout, *index_of(frame.layout, holder->scope))
                           : stop_in_place_of(frame.layout, frame.state.stops_around_focus, gone);
    if (place) focus_on(frame, *place);
}

} // namespace

void follow_focus_scopes(FrameInteraction& frame) {
    UiInteractionState& state = frame.state;
    const UiLayout& layout = frame.layout;
    std::vector<OpenFocusScope> kept;
    std::vector<OpenFocusScope> closed;
    for (const OpenFocusScope& open : state.focus_scopes) {
        const auto index = index_of(layout, open.scope);
        (index && layout.nodes[*index].style.focus_scope ? kept : closed).push_back(open);
    }
    // The focus went with a window or a view, and nothing may be left to take it back.
    bool focus_gone = std::exchange(state.view_replaced, false);
    // The latest first: when a menu and the submenu it opened close together, the focus goes back to the control
    // that opened the menu.
    for (const OpenFocusScope& gone : std::views::reverse(closed)) {
        focus_gone = focus_gone || gone.held_focus;
        if (state.focus || !gone.opener) continue;
        if (const LayoutNode* opener = frame.widget(gone.opener)) {
            focus_on(frame, *index_of(layout, opener->id));
            frame.restored_focus = true;
        }
    }

    if (const auto vanished = std::exchange(state.focus_vanished, std::nullopt); vanished && !state.focus)
        refocus_after(frame, kept, *vanished);

    for (std::size_t index = 0; index < layout.nodes.size(); ++index) {
        const LayoutNode& node = layout.nodes[index];
        if (!node.style.focus_scope ||
            std::ranges::any_of(kept, [&](const OpenFocusScope& open) { return open.scope == node.id; }))
            continue;
        kept.push_back({node.id, state.focus});
        const LayoutNode* focused = frame.widget(state.focus);
        // A window that leaves the rest usable does not take a text being typed away from its field.
        if (kind_of(node) == FocusScopeKind::Window && focused && focused->is<TextField>()) continue;
        const auto first = first_focus(layout, index);
        if (!first) continue;
        focus_on(frame, *first);
        if (focused && focused->id != state.focus) finish_text_edit(frame, *focused);
    }
    state.focus_scopes = std::move(kept);
    if (focus_gone && !state.focus) {
        focus_first_control(frame);
        frame.restored_focus = true;
    }
}

void focus_first_control(FrameInteraction& frame) {
    if (const auto first = step_through(tab_cycle(frame.layout, std::nullopt), std::nullopt, false))
        focus_on(frame, *first);
}

void note_focus_holders(FrameInteraction& frame) {
    // A row that its list scrolled away is held where the list is.
    const auto listed = listed_focus_place(frame);
    const auto focused = listed ? std::optional(listed->list) : index_of(frame.layout, frame.state.focus);
    for (OpenFocusScope& open : frame.state.focus_scopes) {
        const auto scope = index_of(frame.layout, open.scope);
        open.held_focus = focused && scope && *scope <= *focused && *focused < frame.layout.nodes[*scope].subtree_end;
    }
    frame.state.stops_around_focus.clear();
    if (!focused) return;
    for (const std::size_t stop : tab_cycle(frame.layout, focused))
        frame.state.stops_around_focus.push_back(frame.layout.nodes[stop].id);
}

void tab_to_next_stop(FrameInteraction& frame, bool backwards) {
    // With the focus let go of by Enter or Escape, Tab goes on from where it was.
    const auto from = frame.state.focus ? frame.state.focus : frame.state.tab_from;
    frame.state.tab_from.reset();
    const auto focused = index_of(frame.layout, frame.widget(from) ? from : std::nullopt);
    // From a row scrolled out of its list, Tab goes on from where that row stands.
    const auto listed = focused ? std::nullopt : listed_focus_place(frame);
    const auto next = listed ? step_from(tab_cycle(frame.layout, listed->list), listed->boundary, backwards)
                             : step_through(tab_cycle(frame.layout, focused), focused, backwards);
    frame.state.focus.reset();
    if (!next) return;
    focus_on(frame, *next);
    frame.state.focus_visible = true;
}

bool move_within_menu(FrameInteraction& frame, KeyKind key) {
    const LayoutNode* focused_node = frame.widget(frame.state.focus);
    if (!focused_node || !is_choice(*focused_node)) return false;
    const UiLayout& layout = frame.layout;
    const auto focused = index_of(layout, focused_node->id);
    const auto menu = innermost(layout, focused, {FocusScopeKind::Menu});
    if (!menu) return false;
    const std::vector<std::size_t> stops = stops_within(layout, *menu);
    const bool row = in_one_row(layout, stops);
    std::optional<std::size_t> next;
    switch (key) {
    case KeyKind::ArrowUp:
    case KeyKind::ArrowLeft:
        if (row == (key == KeyKind::ArrowLeft)) {
            next = step_through(stops, focused, true);
        } else if (key == KeyKind::ArrowLeft) {
            back_to_parent_menu(frame, *menu);
        }
        break;
    case KeyKind::ArrowDown:
    case KeyKind::ArrowRight:
        if (row == (key == KeyKind::ArrowRight)) {
            next = step_through(stops, focused, false);
        } else if (key == KeyKind::ArrowRight) {
            into_submenu(frame, *focused_node);
        }
        break;
    case KeyKind::Home: next = stops.empty() ? std::nullopt : std::optional(stops.front()); break;
    case KeyKind::End: next = stops.empty() ? std::nullopt : std::optional(stops.back()); break;
    default: return false;
    }
    if (next) focus_on(frame, *next);
    frame.state.focus_visible = true;
    return true;
}

bool leave_search_field(FrameInteraction& frame, const InputEvent& event) {
    const auto* press = std::get_if<input::Key>(&event);
    if (!press || press->state != PressState::Pressed || press->modifiers.shift || press->modifiers.is_command_like())
        return false;
    if (press->key.kind != KeyKind::ArrowUp && press->key.kind != KeyKind::ArrowDown) return false;
    const LayoutNode* focused = frame.widget(frame.state.focus);
    const auto* field = focused ? focused->as<TextField>() : nullptr;
    return field && !field->multiline && move_within_menu(frame, press->key.kind);
}

const LayoutNode* escape_target(const FrameInteraction& frame, std::optional<WidgetId> from) {
    const UiLayout& layout = frame.layout;
    std::vector<std::size_t> scopes;
    if (const auto focused = index_of(layout, from)) scopes = scopes_around(layout, *focused);
    if (const auto modal = open_modal(layout)) scopes.push_back(*modal);
    for (const std::size_t scope : scopes)
        if (const LayoutNode* target = frame.widget(layout.nodes[scope].style.focus_scope->escape)) return target;
    return nullptr;
}

const LayoutNode* default_button_of(const FrameInteraction& frame, std::optional<WidgetId> field) {
    const LayoutNode* typed = field ? frame.layout.find(*field) : nullptr;
    if (const auto* text_field = typed ? typed->as<TextField>() : nullptr; text_field && text_field->search)
        return nullptr;
    const auto window =
        innermost(frame.layout, index_of(frame.layout, field), {FocusScopeKind::Window, FocusScopeKind::Modal});
    if (!window) return nullptr;
    const LayoutNode* button = frame.widget(frame.layout.nodes[*window].style.focus_scope->default_button);
    return button && button->is<Button>() ? button : nullptr;
}

bool focus_in_menu(const FrameInteraction& frame) {
    return innermost(frame.layout, index_of(frame.layout, frame.state.focus), {FocusScopeKind::Menu}).has_value();
}

void reveal_focus(FrameInteraction& frame) {
    const auto focused = index_of(frame.layout, frame.revealed);
    if (!focused || frame.state.focus != frame.revealed) return;
    UiRect shown = frame.layout.nodes[*focused].rect.inflated(focus_ring_reach);
    for (std::optional<std::size_t> at = frame.layout.nodes[*focused].parent; at; at = frame.layout.nodes[*at].parent) {
        const LayoutNode& container = frame.layout.nodes[*at];
        if (!container.scroll) continue;
        const ScrollData& scroll = *container.scroll;
        const UiRect box = container.rect.inset(container.style.padding);
        const bool vertical = scroll.axis == Axis::Vertical;
        const float start = vertical ? shown.y0 : shown.x0;
        const float end = vertical ? shown.y1 : shown.x1;
        const float box_start = vertical ? box.y0 : box.x0;
        const float box_end = vertical ? box.y1 : box.x1;
        float delta = 0;
        if (start < box_start || end - start > box_end - box_start) {
            delta = start - box_start;
        } else if (end > box_end) {
            delta = end - box_end;
        }
        const float offset = std::clamp(scroll.offset + delta, 0.0f, scroll.max_offset);
        const float moved = offset - scroll.offset;
        if (std::abs(moved) <= std::numeric_limits<float>::epsilon()) continue;
        frame.state.memory.scroll_offset_memory(container.id) = offset;
        frame.output.scrolled = true;
        const UiVec2 shift = vertical ? UiVec2{0, moved} : UiVec2{moved, 0};
        shown = UiRect::from_origin_size(shown.origin() - shift, shown.size());
    }
}

} // namespace corvane::ui
