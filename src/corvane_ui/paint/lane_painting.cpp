#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/widgets/range_bar.hpp"
#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

constexpr float bar_thickness = 12;
constexpr float lane_track_thickness = 3;

Rgba bar_fill(const NodePainter& painter, const AnimationRangeBar& bar) {
    const UiPaintTheme& theme = painter.theme;
    // A read-only bar still shows its span, as a disabled slider shows its value: its own colour stays and the
    // theme's fades to half. The disabled fill is the panel's own colour, so a bar drawn in it would vanish.
    if (!bar.enabled) return painter.background_or(theme.border_color.with_alpha(0.92f * 0.5f));
    const bool prominent = painter.state.pressed || bar.selected;
    return painter.background_or(prominent ? theme.selected_fill : theme.border_color.with_alpha(0.92f));
}

void paint_grips(const NodePainter& painter, UiRect bar, bool enabled) {
    const Rgba color = enabled ? painter.theme.control_fill.with_alpha(0.72f) : painter.theme.disabled_fill;
    const float inset = std::clamp(bar.width() / 6, 2.0f, 5.0f);
    const UiVec2 size{2, std::max(bar.height() - 6, 2.0f)};
    for (const float x : {bar.x0 + inset, bar.x1 - inset}) {
        painter.draw({shape::Capsule{}, UiRect::from_center_size({x, bar.center().y}, size), color});
    }
}

struct HandleLook {
    float radius;
    Rgba fill;
    std::optional<Border> border;
    std::optional<Shadow> shadow;
};

HandleLook handle_look(const NodePainter& painter, const KeyframeLane& lane, std::size_t index) {
    const UiPaintTheme& theme = painter.theme;
    const WidgetState& state = painter.state;
    const Style& style = painter.node.style;
    const float outline = state.focused ? theme.focus_border_width : theme.border_width;
    if (state.pressed && state.item == index) return {7, white, painter.focus_border(), style.shadow};
    if (lane.handles[index].selected) {
        return {7, painter.background_or(theme.accent_color), Border{white.with_alpha(0.9f), outline}, style.shadow};
    }
    if (state.hovered_handle == index) return {6, white.with_alpha(0.92f), Border{white.with_alpha(0.72f), outline}};
    return {5, style.foreground.value_or(theme.accent_color.with_alpha(0.76f))};
}

} // namespace

void paint(const NodePainter& painter, const AnimationRangeBar& bar) {
    const UiRect rect = painter.node.rect;
    const RangeBarValues values = range_bar_values(bar);
    const ValueSpan span = painter.state.range.value_or(values.span);
    const float radius = std::clamp(rect.height() - 4, 1.0f, bar_thickness) / 2;
    const UiVec2 start{values.x_of(span.start, rect), rect.center().y};
    const float end_x = std::max(values.x_of(span.end, rect), start.x);
    const UiRect capsule =
        bar.fixed ? circle(start, radius) : UiRect{start.x, start.y - radius, end_x, start.y + radius};

    painter.draw({shape::Capsule{}, capsule, bar_fill(painter, bar), painter.border_if_focused(),
                  bar.selected ? painter.node.style.shadow : std::nullopt});
    if (!bar.fixed) paint_grips(painter, capsule, bar.enabled);
}

void paint(const NodePainter& painter, const KeyframeLane& lane) {
    const UiRect rect = painter.node.rect;
    const WidgetState& state = painter.state;
    const bool active = painter.node.takes_input();
    const auto when_active = [&](Rgba color) { return active ? color : painter.theme.disabled_fill; };
    const Track track = Track::inside(rect);
    const ValueRange range = range_of(lane);

    const UiVec2 track_size{track.length, std::min(rect.height(), lane_track_thickness)};
    painter.draw({shape::Capsule{}, UiRect::from_center_size(rect.center(), track_size),
                  when_active(painter.theme.accent_color.with_alpha(0.32f))});
    for (std::size_t index = 0; index < lane.handles.size(); ++index) {
        const float value = state.item == index && state.value ? *state.value : lane.handles[index].value;
        const HandleLook look = handle_look(painter, lane, index);
        const float radius = std::min({look.radius, rect.width() / 2, rect.height() / 2});
        const UiRect dot = circle({track.x_at(range.fraction(value)), rect.center().y}, radius);
        // The keyframes of a lane that cannot be used still show where they lie, faded to half as a disabled
        // slider's value is: the disabled fill is the panel's own colour, on which they vanished.
        const Rgba fill = active ? look.fill : look.fill.with_alpha(look.fill.a * 0.5f);
        painter.draw({shape::Ellipse{}, dot, fill, look.border, look.shadow});
    }
}

} // namespace corvane::ui
