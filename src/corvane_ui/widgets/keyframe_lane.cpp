#include "corvane_ui/widgets/keyframe_lane.hpp"

#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

constexpr float handle_reach = 8;

float handle_x(const KeyframeLane& lane, UiRect rect, const KeyframeHandle& handle) {
    return Track::inside(rect).x_at(range_of(lane).fraction(handle.value));
}

std::optional<std::size_t> handle_near(const KeyframeLane& lane, UiRect rect, float x) {
    const auto position = [&](const KeyframeHandle& handle) { return handle_x(lane, rect, handle); };
    return nearest_handle(lane.handles, position, x, handle_reach);
}

} // namespace

std::optional<std::size_t> hovered_keyframe(const KeyframeLane& lane, UiRect rect, UiVec2 pointer) {
    if (std::abs(pointer.y - rect.center().y) > handle_reach) return std::nullopt;
    return handle_near(lane, rect, pointer.x);
}

float keyframe_lane_value_at(const KeyframeLane& lane, UiRect rect, float x) {
    return Track::inside(rect).value_at(range_of(lane), x);
}

void sync_value(const KeyframeLane& lane, const WidgetContext& widget) {
    const auto handle = widget.dragged_part() ? widget.dragged_part() : first_selected(lane.handles);
    if (!handle) return;
    widget.state.item = handle;
    widget.state.value = range_of(lane).snap(lane.handles[*handle].value);
}

void press_part(const KeyframeLane& lane, UiRect rect, Press& press) {
    press.part = handle_near(lane, rect, press.origin.x);
    if (press.part) {
        press.handle_offset = handle_x(lane, rect, lane.handles[*press.part]) - press.origin.x;
    } else {
        press.lane_range_start = keyframe_lane_value_at(lane, rect, press.origin.x);
    }
}

std::size_t part_count(const KeyframeLane& lane) { return lane.handles.size(); }

void drag_to(const KeyframeLane& lane, const WidgetContext& widget, UiVec2 point) {
    if (const auto handle = widget.dragged_part()) {
        const float x = point.x + (widget.press ? widget.press->handle_offset : 0);
        widget.report(&WidgetState::value, Track::inside(widget.rect).knob_value_at(range_of(lane), x), handle);
    } else if (const auto start = widget.press->lane_range_start) {
        const float end = keyframe_lane_value_at(lane, widget.rect, point.x);
        widget.state.item.reset();
        widget.state.value.reset();
        widget.state.range = ValueSpan{std::min(*start, end), std::max(*start, end)};
        widget.state.changed = true;
    }
}

void adjust_by_key(const KeyframeLane& lane, const WidgetContext& widget, KeyKind key, ModifierFlags) {
    const auto handle = first_selected(lane.handles);
    if (!handle) return;
    const ValueRange range = range_of(lane);
    const float current = widget.state.value.value_or(range.snap(lane.handles[*handle].value));
    widget.commit(&WidgetState::value, stepped_by_key(range, current, key), handle);
}

void set_value(const KeyframeLane& lane, const WidgetContext& widget, float value) {
    if (const auto handle = first_selected(lane.handles)) {
        widget.commit(&WidgetState::value, range_of(lane).snap(value), handle);
    }
}

} // namespace corvane::ui
