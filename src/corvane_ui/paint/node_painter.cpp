#include "corvane_ui/paint/node_painter.hpp"

namespace corvane::ui {

NodePainter NodePainter::clipped_to(UiRect area) const {
    NodePainter clipped = *this;
    clipped.clip = clip.intersected(area);
    return clipped;
}

NodePainter NodePainter::faded(float factor) const {
    NodePainter fainter = *this;
    fainter.opacity *= factor;
    return fainter;
}

NodePainter NodePainter::dimmed_unless(bool enabled) const {
    constexpr float disabled_opacity = 0.45f;
    return faded(enabled ? 1 : disabled_opacity);
}

void NodePainter::draw(const Figure& figure) const {
    list.push(ShapePrimitive{figure.shape, figure.rect, clip, figure.fill, figure.border, figure.shadow, opacity});
}

void NodePainter::line(UiVec2 from, UiVec2 to, float width, Rgba color) const {
    push_line_segment(list, clip, color, from, to, width, opacity);
}

void NodePainter::polyline(std::span<const UiVec2> points, float width, Rgba color) const {
    push_polyline(list, clip, color, points, width, opacity);
}

void NodePainter::line_on_top(UiVec2 from, UiVec2 to, float width, Rgba color) const {
    deferred.after_plane.push_back(line_segment(clip, color, from, to, width, opacity));
}

void NodePainter::text(std::string_view text, UiTextStyle style, UiRect rect) const {
    style.color = style.color.faded(opacity);
    list.push(TextPrimitive{std::string(text), std::move(style), rect, clip});
}

void NodePainter::body(Rgba fill, std::optional<Border> border) const {
    const CornerRadii radii = node.style.corner_radii.value_or(CornerRadii::all(theme.corner_radius));
    draw({shape::RoundedBox{radii}, node.rect, fill, border, node.style.shadow});
}

void NodePainter::focus_ring() const {
    // Drawn a pixel away from the widget, so that it shows on any fill and border; inside the widget's edge where its
    // clip would cut that off, as on a row that spans its list.
    constexpr float ring_gap = 1;
    constexpr float ring_width = 2;
    constexpr float reach = ring_gap + ring_width;
    const CornerRadii radii = node.style.corner_radii.value_or(CornerRadii::all(theme.corner_radius));
    const UiRect outside = node.rect.inflated(reach);
    const bool fits = outside.intersected(clip) == outside;
    const float grow = fits ? reach : -ring_gap;
    const auto rounder = [&](float radius) { return std::max(radius + grow, 0.0f); };
    const CornerRadii ring_radii{rounder(radii.top_left), rounder(radii.top_right), rounder(radii.bottom_right),
                                 rounder(radii.bottom_left)};
    deferred.after_plane.push_back(ShapePrimitive{shape::RoundedBox{ring_radii}, node.rect.inflated(grow), clip,
                                                  transparent, Border{theme.accent_color, ring_width}, std::nullopt,
                                                  opacity});
}

UiTextStyle NodePainter::text_style(std::optional<Rgba> color) const {
    UiTextStyle style = node.text_style;
    style.color = color.value_or(foreground.value_or(style.color));
    return style;
}

std::optional<Border> NodePainter::border_if_focused() const {
    return state.focused ? std::optional(focus_border()) : std::nullopt;
}

Border NodePainter::control_border() const {
    return state.focused ? focus_border() : node.style.border.value_or(plain_border());
}

} // namespace corvane::ui
