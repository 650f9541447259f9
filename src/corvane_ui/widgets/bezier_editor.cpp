#include "corvane_ui/widgets/bezier_editor.hpp"

#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

constexpr float y_limit = 4;
constexpr float plot_margin = 6;

UiVec2 steps_of(const CubicBezierEditor& editor) {
    const auto usable = [](float step) { return std::isfinite(step) && step > 0 ? step : 0.01f; };
    return {usable(editor.x_step), usable(editor.y_step)};
}

UiVec2 moved_by_key(UiVec2 point, UiVec2 step, KeyKind key) {
    switch (key) {
    case KeyKind::ArrowLeft: return {point.x - step.x, point.y};
    case KeyKind::ArrowRight: return {point.x + step.x, point.y};
    case KeyKind::ArrowUp: return {point.x, point.y + step.y};
    case KeyKind::ArrowDown: return {point.x, point.y - step.y};
    case KeyKind::Home: return {0, 0};
    case KeyKind::End: return {1, 1};
    default: return point;
    }
}

} // namespace

BezierPlot::BezierPlot(UiRect editor) {
    const float side = std::min(editor.width() / 2, plot_margin);
    const float end = std::min(editor.height() / 2, plot_margin);
    area_ = editor.inset({.top = end, .right = side, .bottom = end, .left = side});
}

UiVec2 BezierPlot::to_pixels(UiVec2 point) const {
    return {area_.x0 + point.x * area_.width(), area_.y1 - (point.y + y_limit) / (2 * y_limit) * area_.height()};
}

UiVec2 BezierPlot::from_pixels(UiVec2 pixel) const {
    const float upwards = area_.height() > 0 ? clamp_unit((area_.y1 - pixel.y) / area_.height()) : 0;
    return {Track::spanning(area_).fraction_at(pixel.x), upwards * 2 * y_limit - y_limit};
}

UiVec2 snap_bezier_point(const CubicBezierEditor& editor, UiVec2 point) {
    const UiVec2 step = steps_of(editor);
    return {ValueRange{0, 1, step.x}.snap(point.x), ValueRange{-y_limit, y_limit, step.y}.snap(point.y)};
}

UiVec2 bezier_control_point(const CubicBezierEditor& editor, std::size_t handle) {
    return snap_bezier_point(editor, {editor.handles[handle].x, editor.handles[handle].y});
}

void sync_value(const CubicBezierEditor& editor, const WidgetContext& widget) {
    widget.state.item = widget.dragged_part() ? widget.dragged_part() : first_selected(editor.handles);
    if (widget.state.item) widget.state.point = bezier_control_point(editor, *widget.state.item);
}

void press_part(const CubicBezierEditor& editor, UiRect rect, Press& press) {
    const auto distance_to = [&](std::size_t handle) {
        return (BezierPlot(rect).to_pixels(bezier_control_point(editor, handle)) - press.origin).length_squared();
    };
    press.part = distance_to(1) < distance_to(0) ? 1 : 0;
}

std::size_t part_count(const CubicBezierEditor& editor) { return editor.handles.size(); }

void drag_to(const CubicBezierEditor& editor, const WidgetContext& widget, UiVec2 point) {
    if (const auto handle = widget.dragged_part()) {
        widget.report(&WidgetState::point, snap_bezier_point(editor, BezierPlot(widget.rect).from_pixels(point)),
                      handle);
    }
}

void adjust_by_key(const CubicBezierEditor& editor, const WidgetContext& widget, KeyKind key, ModifierFlags) {
    const auto handle = first_selected(editor.handles);
    if (!handle) return;
    const UiVec2 current = widget.state.point.value_or(bezier_control_point(editor, *handle));
    widget.commit(&WidgetState::point, snap_bezier_point(editor, moved_by_key(current, steps_of(editor), key)), handle);
}

} // namespace corvane::ui
