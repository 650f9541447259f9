#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/text/line_fitting.hpp"
#include "corvane_ui/text/text_geometry.hpp"
#include "corvane_ui/widgets/button_content.hpp"
#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

constexpr float drop_line_thickness = 2;
constexpr float checkbox_size = 16;
constexpr float checkbox_label_gap = 8;
constexpr float slider_track_thickness = 4;
constexpr float slider_knob_radius = 7;
constexpr float enabled_track_alpha = 0.65f;
constexpr float disabled_track_alpha = 0.4f;
/// How much of its bar and knob a disabled slider keeps: plainly faded, yet in sight on the panel.
constexpr float disabled_slider_opacity = 0.5f;

Rgba button_fill(const NodePainter& painter, const Button& button) {
    const UiPaintTheme& theme = painter.theme;
    if (!button.enabled) return button.quiet ? transparent : theme.disabled_fill;
    if (painter.state.pressed) return theme.pressed_fill;
    if (button.selected) return theme.selected_fill;
    if (painter.state.hovered) return theme.hovered_fill;
    return button.quiet ? transparent : theme.control_fill;
}

std::optional<Border> button_border(const NodePainter& painter, const Button& button) {
    if (painter.node.style.border) return painter.node.style.border;
    return button.quiet ? painter.border_if_focused() : painter.control_border();
}

float justified_start(Justify justify, UiRect content, float width) {
    if (justify == Justify::Center) return content.center().x - width / 2;
    return justify == Justify::End ? content.x1 - width : content.x0;
}

/// The box of a text of `extent` that starts at `x` and is centred on `middle` vertically.
UiRect centered_line(float x, float middle, TextExtent extent) {
    return UiRect::from_origin_size({x, middle - extent.height / 2}, {extent.width, extent.height});
}

void paint_icon_and_text(const NodePainter& painter, const Button& button, UiRect content) {
    const UiTextStyle text_style = painter.text_style();
    const UiTextStyle icon_style = button_icon_style(button, text_style);
    const TextExtent icon = painter.measurer.measure_ui_text(*button.icon, icon_style);
    const std::string caption =
        button.text
            ? fitted_line(*button.text, text_style, content.width() - icon.width - button_icon_gap, painter.measurer)
            : std::string();
    const TextExtent text = button.text ? painter.measurer.measure_ui_text(caption, text_style) : TextExtent{};
    const float width = icon.width + (button.text ? button_icon_gap + text.width : 0);

    const float left = justified_start(painter.node.style.justify, content, width);
    painter.text(*button.icon, icon_style, centered_line(left, content.center().y, icon));
    if (button.text) {
        painter.text(caption, centered_line(left + icon.width + button_icon_gap, content.center().y, text));
    }
}

/// A caption is placed like an icon's text: by the button's `justify`, and centred vertically.
void paint_caption(const NodePainter& painter, std::string_view caption, Justify justify, UiRect content) {
    const std::string shown = fitted_line(caption, painter.text_style(), content.width(), painter.measurer);
    const TextExtent extent = painter.measurer.measure_ui_text(shown, painter.text_style());
    painter.text(shown, centered_line(justified_start(justify, content, extent.width), content.center().y, extent));
}

void paint_drop_indicator(const NodePainter& painter) {
    const Rgba accent = painter.theme.accent_color;
    Figure indicator{rounded(2), painter.node.rect, accent.with_alpha(0.42f)};
    switch (painter.state.drop_placement) {
    case DropPlacement::Before: indicator.rect.y1 = indicator.rect.y0 + drop_line_thickness; break;
    case DropPlacement::After: indicator.rect.y0 = indicator.rect.y1 - drop_line_thickness; break;
    case DropPlacement::Inside: indicator.border = Border{accent, 1}; break;
    case DropPlacement::None: return;
    }
    painter.draw(indicator);
}

void paint_drag_ghost(const NodePainter& painter, const Button& button, UiVec2 pointer) {
    const UiPaintTheme& theme = painter.theme;
    const UiRect ghost = UiRect::from_center_size(pointer, painter.node.rect.size());
    painter.draw(
        {rounded(theme.corner_radius), ghost, theme.selected_fill.with_alpha(0.72f), Border{theme.accent_color, 1}});
    paint_caption(painter, button.name, painter.node.style.justify, ghost.inset(theme.content_inset));
}

Rgba checkbox_fill(const NodePainter& painter, bool enabled, bool checked) {
    const UiPaintTheme& theme = painter.theme;
    if (!enabled) return theme.disabled_fill;
    if (painter.state.pressed) return theme.pressed_fill;
    if (checked) return theme.selected_fill;
    return painter.state.hovered ? theme.hovered_fill : transparent;
}

void paint_check_mark(const NodePainter& painter, UiRect box, Rgba color) {
    const auto at = [&](float x, float y) { return box.origin() + UiVec2{x, y} * box.width(); };
    painter.line(at(0.22f, 0.52f), at(0.43f, 0.73f), 2, color);
    painter.line(at(0.43f, 0.73f), at(0.8f, 0.28f), 2, color);
}

Rgba text_field_fill(const NodePainter& painter, bool enabled) {
    const UiPaintTheme& theme = painter.theme;
    if (!enabled) return theme.disabled_fill;
    if (painter.state.focused) return theme.pressed_fill;
    return painter.state.hovered ? theme.hovered_fill : theme.control_fill;
}

/// One box per line of `range`, each at least a pixel wide.
std::vector<UiRect> range_boxes(const NodePainter& painter, std::string_view text, std::optional<ByteRange> range,
                                UiVec2 origin) {
    std::vector<UiRect> boxes;
    if (!painter.state.focused || !range) return boxes;
    for (const auto& [start, end] : selection_segments(text, *range, painter.node.text_style, painter.measurer)) {
        const UiVec2 size{std::max(end.x - start.x, 1.0f), start.height};
        boxes.push_back(UiRect::from_origin_size(origin + UiVec2{start.x, start.y}, size));
    }
    return boxes;
}

void paint_field_content(const NodePainter& painter, const TextField& field, UiRect area) {
    const WidgetState& state = painter.state;
    const UiTextStyle style = painter.text_style();
    const Rgba accent = painter.theme.accent_color;
    const std::string& text = state.text ? *state.text : field.value;
    const std::size_t caret = state.caret.value_or(text.size());
    const TextFieldView view = state.focused
                                   ? focused_text_field_view(painter.node.rect, text, caret, style, painter.measurer)
                                   : TextFieldView{.origin = text_origin(area, text, style)};

    for (const UiRect box : range_boxes(painter, text, state.selection, view.origin)) {
        painter.draw({shape::Box{}, box, accent.faded(painter.theme.selection_opacity)});
    }
    const UiRect text_box{view.origin.x, view.origin.y, area.x1, area.y1};
    if (text.empty() && field.placeholder) {
        painter.text(*field.placeholder, painter.text_style(painter.theme.placeholder_color), text_box);
    } else {
        painter.text(text, text_box);
    }
    if (state.focused) {
        painter.line({view.caret.x0, view.caret.y0 + 1}, {view.caret.x0, view.caret.y1 - 1}, 1, style.color);
    }
    for (const UiRect box : range_boxes(painter, text, state.composition, view.origin)) {
        painter.line({box.x0, box.y1 - 1}, {box.x1, box.y1 - 1}, 1, accent);
    }
}

} // namespace

void paint(const NodePainter& painter, const Button& button) {
    painter.body(painter.background_or(button_fill(painter, button)), button_border(painter, button));
    const UiRect content = painter.node.rect.inset(painter.theme.content_inset);
    if (button.icon) {
        paint_icon_and_text(painter, button, content);
    } else {
        paint_caption(painter, button_caption(button), painter.node.style.justify, content);
    }
    paint_drop_indicator(painter);
    if (button.drag_preview && painter.state.drag_position) {
        paint_drag_ghost(painter, button, *painter.state.drag_position);
    }
}

void paint(const NodePainter& painter, const Checkbox& checkbox) {
    const Style& style = painter.node.style;
    const bool checked = painter.state.checked.value_or(checkbox.checked);
    const UiRect content = painter.node.rect.inset(style.padding);
    const float size = std::min({content.width(), content.height(), checkbox_size});
    const UiRect box = UiRect::from_origin_size({content.x0, content.center().y - size / 2}, {size, size});

    const Rgba fill = painter.background_or(checkbox_fill(painter, checkbox.enabled, checked));
    painter.draw({rounded(2), box, fill, painter.control_border(), style.shadow});
    if (checked && size > 0) {
        const Rgba mark = style.foreground.value_or(painter.node.text_style.color);
        paint_check_mark(painter, box, checkbox.enabled ? mark : painter.theme.disabled_mark);
    }
    // Centred on the box, as a single line of a text field is, as far as the content box allows.
    const float text_height = painter.measurer.measure_ui_text(checkbox.label, painter.text_style()).height;
    const float top = std::max(std::min(box.center().y - text_height / 2, content.y1 - text_height), content.y0);
    const UiRect label{box.x1 + checkbox_label_gap, top, content.x1, content.y1};
    painter.text(fitted_line(checkbox.label, painter.text_style(), label.width(), painter.measurer),
                 UiRect::from_origin_size(label.origin(), label.size()));
}

void paint(const NodePainter& painter, const TextField& field) {
    painter.body(painter.background_or(text_field_fill(painter, field.enabled)), painter.control_border());
    const UiRect area = text_field_area(painter.node.rect);
    paint_field_content(painter.clipped_to(area), field, area);
}

void paint(const NodePainter& painter, const Slider& slider) {
    const UiPaintTheme& theme = painter.theme;
    const Style& style = painter.node.style;
    const UiRect rect = painter.node.rect;
    // A disabled slider still shows its value, as a progress bar does: its track is dimmed, its own colours stay,
    // and the theme's bar and knob fade. The disabled fill is the panel's own colour, on which they vanished.
    const auto when_enabled = [&](Rgba color) {
        return slider.enabled ? color : color.with_alpha(color.a * disabled_slider_opacity);
    };
    const auto styled_or = [&](const std::optional<Rgba>& styled, Rgba color) {
        return styled.value_or(when_enabled(color));
    };

    const Track track = Track::inside(rect);
    const UiVec2 knob{track.x_at(range_of(slider).fraction(painter.state.value.value_or(slider.value))),
                      rect.center().y};
    const float half_thickness = std::min(rect.height(), slider_track_thickness) / 2;
    const auto bar_to = [&](float x) {
        return UiRect{track.start, knob.y - half_thickness, x, knob.y + half_thickness};
    };

    painter.draw({shape::Capsule{}, bar_to(track.x_at(1)),
                  theme.track_color.with_alpha(slider.enabled ? enabled_track_alpha : disabled_track_alpha)});
    painter.draw({shape::Capsule{}, bar_to(knob.x), styled_or(style.background, theme.value_fill)});
    const float radius = std::min({rect.width() / 2, rect.height() / 2, slider_knob_radius});
    painter.draw({shape::Ellipse{}, circle(knob, radius), styled_or(style.foreground, theme.border_color),
                  painter.border_if_focused(), style.shadow});
}

} // namespace corvane::ui
