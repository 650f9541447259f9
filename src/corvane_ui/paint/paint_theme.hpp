#pragma once

#include "corvane_ui/geometry.hpp"
#include "corvane_ui/rgba.hpp"

namespace corvane::ui {

/// The look of controls whose own style does not say otherwise.
struct UiPaintTheme {
    Rgba control_fill;
    Rgba hovered_fill;
    /// Also the fill of the focused text field.
    Rgba pressed_fill;
    Rgba selected_fill;
    /// A slider's track up to its value. The selected fill on the dark theme; on the light one that fill is as
    /// light as the track over a panel, which would hide the value, so the bar takes the knob's darker grey.
    Rgba value_fill;
    Rgba disabled_fill;
    /// A mark drawn in the text's colour, as a check, on a control that cannot be used: the disabled text of the
    /// theme, as the label beside it, where the disabled fill, the panel's own colour, would hide it.
    Rgba disabled_mark;
    Rgba border_color;
    /// Focus borders, drop indicators, text selection, playheads and curves.
    Rgba accent_color;
    /// Tracks, ticks, separators and tree connectors.
    Rgba track_color;
    /// The placeholder of an empty field, whatever colour the field's text takes: the secondary text of the
    /// theme, which reads on every fill of a field.
    Rgba placeholder_color;
    /// How much of the accent a text's selection lays over its field: what lets the text read on it at 4.5:1.
    float selection_opacity = 0.34f;
    /// Around a button's icon and text.
    Insets content_inset{3, 4, 3, 4};
    float corner_radius = 6;
    float border_width = 1;
    float focus_border_width = 1;
};

inline constexpr UiPaintTheme dark_paint_theme{
    .control_fill = Rgba::from_bytes(34, 35, 39),
    .hovered_fill = Rgba::from_bytes(42, 44, 49),
    .pressed_fill = Rgba::from_bytes(30, 31, 35),
    .selected_fill = Rgba::from_bytes(43, 45, 50),
    .value_fill = Rgba::from_bytes(43, 45, 50),
    .disabled_fill = Rgba::from_bytes(20, 21, 24, 0.55f),
    .disabled_mark = Rgba::from_bytes(84, 87, 92),
    .border_color = Rgba::from_bytes(58, 60, 66),
    .accent_color = Rgba::from_bytes(255, 138, 56),
    .track_color = Rgba::from_bytes(10, 11, 13),
    .placeholder_color = Rgba::from_bytes(153, 156, 162),
    .selection_opacity = 0.2f,
};

inline constexpr UiPaintTheme light_paint_theme{
    .control_fill = Rgba::from_bytes(232, 232, 227),
    .hovered_fill = Rgba::from_bytes(225, 225, 220),
    .pressed_fill = Rgba::from_bytes(212, 212, 205),
    .selected_fill = Rgba::from_bytes(220, 220, 214),
    .value_fill = Rgba::from_bytes(190, 190, 182),
    .disabled_fill = Rgba::from_bytes(238, 238, 234, 0.65f),
    .disabled_mark = Rgba::from_bytes(162, 162, 155),
    .border_color = Rgba::from_bytes(190, 190, 182),
    .accent_color = Rgba::from_bytes(232, 111, 43),
    .track_color = Rgba::from_bytes(206, 206, 199),
    .placeholder_color = Rgba::from_bytes(88, 88, 84),
};

} // namespace corvane::ui
