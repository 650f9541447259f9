#include "corvane_base/numeric.hpp"
#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/widgets/bezier_editor.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::ui {
namespace {

using ControlPoints = std::array<UiVec2, 2>;

constexpr UiVec2 curve_start{0, 0};
constexpr UiVec2 curve_end{1, 1};
/// A curve is drawn in pieces about this long, and in no fewer than the fewest pieces, however small.
constexpr float piece_length = 4;
constexpr int fewest_pieces = 24;
constexpr int most_pieces = 128;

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

float distance(UiVec2 a, UiVec2 b) { return std::sqrt((b - a).length_squared()); }

/// Enough pieces that the curve looks smooth: the path through its control points is at least as long as it.
int curve_pieces(const BezierPlot& plot, const ControlPoints& controls) {
    const UiVec2 start = plot.to_pixels(curve_start), first = plot.to_pixels(controls[0]),
                 second = plot.to_pixels(controls[1]), end = plot.to_pixels(curve_end);
    const float reach = distance(start, first) + distance(first, second) + distance(second, end);
    return std::clamp(saturating_cast<int>(std::ceil(reach / piece_length)), fewest_pieces, most_pieces);
}

void paint_curve(const NodePainter& painter, const BezierPlot& plot, const ControlPoints& controls, Rgba color) {
    const int pieces = curve_pieces(plot, controls);
    std::vector<UiVec2> points;
    points.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int piece = 0; piece <= pieces; ++piece)
        points.push_back(plot.to_pixels(curve_at(controls, static_cast<float>(piece) / static_cast<float>(pieces))));
    painter.polyline(points, 2, color);
}

} // namespace

void paint(const NodePainter& painter, const CubicBezierEditor& editor) {
    const UiPaintTheme& theme = painter.theme;
    const Style& style = painter.node.style;
    // One that cannot be used still shows its curve, tangents and knobs, faded to half as a disabled slider's value
    // is: the disabled fill is the panel's own colour, on which they vanished.
    const auto when_enabled = [&](Rgba color) { return editor.enabled ? color : color.with_alpha(color.a * 0.5f); };
    const Border outline = painter.border_if_focused().value_or(painter.plain_border());
    painter.body(editor.enabled ? painter.background_or(theme.pressed_fill) : theme.disabled_fill,
                 style.border.value_or(outline));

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
