#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/widgets/color_picker.hpp"
#include "corvane_ui/widgets/gradient_editor.hpp"
#include "corvane_ui/widgets/hsva.hpp"

namespace corvane::ui {
namespace {

constexpr float ramp_height = 24;

/// Dark on a light colour and white on a dark one.
Border marker_border(Rgba beneath) {
    const float grey = beneath.luminance() > 0.55f ? 0.04f : 1;
    return {{grey, grey, grey, 1}, 2};
}

void paint_strip_marker(const NodePainter& painter, UiRect strip, float fraction, Rgba beneath) {
    const UiVec2 center{Track::spanning(strip).x_at(fraction), strip.center().y};
    const UiVec2 size{std::min(strip.width(), 5.0f), strip.height() + 4};
    painter.draw({rounded(2), UiRect::from_center_size(center, size), transparent, marker_border(beneath)});
}

void paint_ramps(const NodePainter& painter, const std::vector<GradientStop>& stops, UiRect band) {
    if (stops.empty()) return;
    const Track track = Track::spanning(band);
    GradientStop from{0, stops.front().color};
    const auto ramp_to = [&](const GradientStop& to) {
        const UiRect rect{track.x_at(from.offset), band.y0, track.x_at(to.offset), band.y1};
        if (rect.x1 > rect.x0) painter.draw({shape::GradientRamp{to.color}, rect, from.color});
        from = to;
    };
    for (const GradientStop& stop : stops) ramp_to(stop);
    ramp_to({1, stops.back().color});
}

/// A swatch that points down at `tip`.
void paint_stop(const NodePainter& painter, UiVec2 tip, Rgba color, bool selected) {
    const Rgba outline = selected ? painter.theme.accent_color : painter.theme.border_color;
    const UiRect swatch{tip.x - 5, tip.y - 17, tip.x + 5, tip.y - 7};
    for (const float x : {swatch.x0, swatch.x1}) painter.line({x, swatch.y1}, tip, selected ? 2.5f : 1.75f, outline);
    painter.draw({rounded(2), swatch, color, Border{outline, selected ? 2.0f : 1.0f}});
}

} // namespace

void paint(const NodePainter& painter, const ColorPicker& picker) {
    const Rgba shown = painter.state.color.value_or(picker.color);
    const Hsva color = rgb_to_hsv(shown, painter.state.hue.value_or(0));
    const auto [square, hue, alpha] = color_picker_fields(picker, painter.node.rect);

    const NodePainter fields = painter.dimmed_unless(picker.enabled);
    fields.draw({shape::SaturationValueSquare{color.hue}, square, white});
    fields.draw({shape::HueStrip{}, hue, white});
    if (alpha) fields.draw({shape::AlphaRamp{shown}, *alpha, shown});

    const Border outline = painter.border_if_focused().value_or(painter.plain_border());
    painter.draw({shape::Box{}, square, transparent, outline});
    painter.draw({shape::Box{}, hue, transparent, outline});
    if (alpha) painter.draw({shape::Box{}, *alpha, transparent, outline});

    const UiVec2 spot{square.x0 + square.width() * color.saturation, square.y0 + square.height() * (1 - color.value)};
    painter.draw({shape::Ellipse{}, circle(spot, 5), hsv_to_rgb(color), marker_border(hsv_to_rgb(color))});
    paint_strip_marker(painter, hue, color.hue, hsv_to_rgb({.hue = color.hue, .saturation = 1, .value = 1}));
    if (alpha) paint_strip_marker(painter, *alpha, color.alpha, shown);
}

void paint(const NodePainter& node_painter, const GradientEditor& editor) {
    const NodePainter painter = node_painter.dimmed_unless(editor.enabled);
    const WidgetState& state = painter.state;
    std::vector<GradientStop> stops = editor.stops;
    if (state.item && *state.item < stops.size() && state.value) stops[*state.item].offset = clamp_unit(*state.value);

    const UiRect rect = painter.node.rect;
    const Track track = gradient_track(rect);
    const UiRect band{track.start, rect.y1 - ramp_height, track.x_at(1), rect.y1};
    paint_ramps(painter, stops, band);
    painter.draw({rounded(5), band, transparent, painter.plain_border()});

    const auto selected = state.item ? state.item : first_selected(stops);
    for (std::size_t index = 0; index < stops.size(); ++index) {
        paint_stop(painter, {track.x_at(stops[index].offset), band.y0 - 1}, stops[index].color, index == selected);
    }
}

} // namespace corvane::ui
