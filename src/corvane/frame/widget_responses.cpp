#include "corvane/frame/widget_responses.hpp"

#include <unordered_map>

namespace corvane::shell {
namespace {

std::optional<editor::ResponseDropPlacement> response_placement(ui::DropPlacement placement) {
    switch (placement) {
    case ui::DropPlacement::Before: return editor::ResponseDropPlacement::Before;
    case ui::DropPlacement::Inside: return editor::ResponseDropPlacement::Inside;
    case ui::DropPlacement::After: return editor::ResponseDropPlacement::After;
    case ui::DropPlacement::None: break;
    }
    return std::nullopt;
}

bool carries_activity(const editor::WidgetResponse& response, const ui::WidgetState& state) {
    return response.clicked || response.double_clicked || response.rename_requested || state.press_started ||
           response.focus_lost || response.changed || response.committed || response.scroll_delta.x != 0 ||
           response.scroll_delta.y != 0 || response.zoom_factor.has_value();
}

editor::WidgetResponse response_of(const editor::WidgetPartEntry& part, const ui::WidgetState& state) {
    return {
        .id = part.id,
        .clicked = state.clicked,
        .double_clicked = state.double_clicked,
        .rename_requested = state.rename_requested,
        .checked = state.checked,
        .modifiers = state.modifiers,
        .hovered = state.hovered,
        .pressed = state.pressed,
        .focus_lost = state.focus_lost,
        .focused = state.focused,
        .value = state.value,
        .color = state.color,
        .point = state.point,
        .range = state.range,
        .text = state.text,
        .changed = state.changed,
        .drag_started = state.drag_started,
        .drag_delta = state.drag_delta,
        .scroll_delta = state.scroll_delta,
        .zoom_factor = state.zoom_factor,
        .drag_position = state.drag_position,
        .drop_placement = response_placement(state.drop_placement),
        .committed = state.committed,
        .inserted = state.inserted,
        .removed = state.removed,
    };
}

} // namespace

FrameResponses build_widget_responses(std::span<const editor::WidgetPartEntry> parts, const ui::WidgetStates& states,
                                      const ui::UiLayout& layout, const ui::UiInteractionState& interaction) {
    std::unordered_map<ui::WidgetId, std::string_view> names;
    for (const editor::WidgetPartEntry& part : parts) names.emplace(part.widget, part.id);

    FrameResponses frame;
    frame.responses.reserve(parts.size() + 1);
    for (const editor::WidgetPartEntry& part : parts) {
        const ui::WidgetState& state = ui::widget_state(states, part.widget);
        editor::WidgetResponse response = response_of(part, state);
        const ui::LayoutNode* node = layout.find(part.widget);
        if (node) {
            response.bounds =
                ui::UiRect{node->rect.x0, node->rect.y0, node->rect.x0 + std::max(node->rect.width(), 0.0f),
                           node->rect.y0 + std::max(node->rect.height(), 0.0f)};
            if (const auto* list = node->as<ui::VirtualList>()) {
                if (auto window = ui::virtual_list_window(layout, part.widget)) {
                    response.visible_start = window->start;
                    response.visible_end = window->end;
                    const std::uint64_t laid_out = node->children.size();
                    if (window->start != list->first_item || window->end != list->first_item + laid_out)
                        frame.window_changed = true;
                }
            }
        }
        if (state.drop_target)
            if (auto found = names.find(*state.drop_target); found != names.end())
                response.drop_target = std::string(found->second);
        if (state.item && *state.item < part.parts.size()) response.item = part.parts[*state.item];
        frame.activity = frame.activity || carries_activity(response, state);
        frame.responses.push_back(std::move(response));
    }
    frame.responses.push_back(editor::pointer_response(interaction.pointer));
    return frame;
}

} // namespace corvane::shell
