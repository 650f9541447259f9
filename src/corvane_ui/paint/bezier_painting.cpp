#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/widgets/bezier_editor.hpp"

namespace corvane::ui {
namespace {

using ControlPoints = std::array<UiVec2, 2>;

constexpr UiVec2 curve_start{0, 0};
constexpr UiVec2 curve_end{1, 1};
constexpr int curve_segments = 24;

ControlPoints shown_control_points(const CubicBezierEditor& editor, const WidgetState& state) {
    ControlPoints points{bezier_control_point(editor, 0), bezier_control_point(editor, 1)};
    if (state.point && state.item && *state.item < points.size()) {
        points[*state.item] = snap_bezier_point(editor, *state.point);
    }
    return points;
}

UiVec2 curve_at(const ControlPoints& controls, float t) {
    const float rest = 1 - t;
    return controls[0] * (3 * t * rest * rest) + controls[1] * (3 * t * t * rest) + curve_end * (t * t * t);
}

void paint_curve(const NodePainter& painter, const BezierPlot& plot, const ControlPoints& controls, Rgba color) {
    UiVec2 from = plot.to_pixels(curve_start);
    for (int segment = 1; segment <= curve_segments; ++segment) {
        const UiVec2 to = plot.to_pixels(curve_at(controls, static_cast<float>(segment) / curve_segments));
        painter.line(from, to, 2, color);
        from = to;
    }
}

} // namespace

void paint(const NodePainter& painter, const CubicBezierEditor& editor) {
    const UiPaintTheme& theme = painter.theme;
    const Style& style = painter.node.style;
    const auto when_enabled = [&](Rgba color) { return editor.enabled ? color : theme.disabled_fill; };
    const Border outline = painter.border_if_focused().value_or(painter.plain_border());
    painter.body(when_enabled(painter.background_or(theme.pressed_fill)), style.border.value_or(outline));

    const BezierPlot plot(painter.node.rect);
    const ControlPoints controls = shown_control_points(editor, painter.state);
    const Rgba tangent = when_enabled(theme.track_color.with_alpha(0.8f));
    painter.line(plot.to_pixels(curve_start), plot.to_pixels(controls[0]), 1, tangent);
    painter.line(plot.to_pixels(curve_end), plot.to_pixels(controls[1]), 1, tangent);
    paint_curve(painter, plot, controls, when_enabled(style.foreground.value_or(theme.accent_color)));

    for (std::size_t handle = 0; handle < controls.size(); ++handle) {
        const UiVec2 center = plot.to_pixels(controls[handle]);
        const bool held = painter.state.pressed && painter.state.item == handle;
        if (held || editor.handles[handle].selected) {
            painter.draw(
                {shape::Ellipse{}, circle(center, 6), when_enabled(theme.selected_fill), outline, style.shadow});
        } else {
            painter.draw({shape::Ellipse{}, circle(center, 5), when_enabled(theme.border_color)});
        }
    }
}

} // namespace corvane::ui
