#include "corvane_ui/widgets/color_picker.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_ui/widgets/hsva.hpp"
#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {
namespace {

constexpr float margin = 2;
constexpr float strip_height = 14;
constexpr float field_gap = 8;
constexpr float channel_step = 0.01f;
constexpr float hue_step = 1.0f / 360;

Hsva current_color(const ColorPicker& picker, const WidgetContext& widget) {
    return rgb_to_hsv(widget.state.color.value_or(picker.color), widget.memory.hue_memory(widget.id));
}

void report_color(const WidgetContext& widget, Hsva color, std::size_t part) {
    widget.memory.hue_memory(widget.id) = color.hue;
    widget.state.hue = color.hue;
    widget.report(&WidgetState::color, hsv_to_rgb(color), part);
}

/// Applies a key to `color` and returns the part that it belongs to; nothing when the key does not act.
std::optional<std::size_t> step_color(Hsva& color, KeyKind key, ModifierFlags modifiers, bool show_alpha) {
    if (key != KeyKind::ArrowLeft && key != KeyKind::ArrowRight) {
        if (modifiers.shift || modifiers.alt) return std::nullopt;
        if (key == KeyKind::Home || key == KeyKind::End) {
            color.value = key == KeyKind::End ? 1 : 0;
        } else {
            color.value = clamp_unit(color.value + (key == KeyKind::ArrowUp ? channel_step : -channel_step));
        }
        return picker_part::square;
    }

    const float direction = key == KeyKind::ArrowRight ? 1 : -1;
    if (modifiers.shift) {
        color.hue = wrap_turns(color.hue + direction * hue_step);
        return picker_part::hue;
    }
    if (!modifiers.alt) {
        color.saturation = clamp_unit(color.saturation + direction * channel_step);
        return picker_part::square;
    }
    if (!show_alpha) return std::nullopt;
    color.alpha = clamp_unit(color.alpha + direction * channel_step);
    return picker_part::alpha;
}

} // namespace

ColorPickerFields color_picker_fields(const ColorPicker& picker, UiRect rect) {
    const UiRect inner = rect.inflated(-margin);
    const float height = std::min(inner.height(), strip_height);
    const auto band = [&](float top, float bottom) { return UiRect{inner.x0, top, inner.x0 + inner.width(), bottom}; };

    const float hue_bottom = std::max(picker.show_alpha ? inner.y1 - height - field_gap : inner.y1, inner.y0);
    const float hue_top = std::max(hue_bottom - height, inner.y0);
    return {
        .square = band(inner.y0, std::max(hue_top - field_gap, inner.y0)),
        .hue = band(hue_top, hue_bottom),
        .alpha = picker.show_alpha ? std::optional(band(inner.y1 - height, inner.y1)) : std::nullopt,
    };
}

void sync_value(const ColorPicker& picker, const WidgetContext& widget) {
    const Hsva color = current_color(picker, widget);
    if (color.saturation > f32_epsilon && color.value > f32_epsilon) widget.memory.hue_memory(widget.id) = color.hue;
    widget.state.color = hsv_to_rgb(color);
    widget.state.hue = color.hue;
}

void press_part(const ColorPicker& picker, UiRect rect, Press& press) {
    const ColorPickerFields fields = color_picker_fields(picker, rect);
    if (fields.square.contains(press.origin)) {
        press.part = picker_part::square;
    } else if (fields.hue.contains(press.origin)) {
        press.part = picker_part::hue;
    } else if (fields.alpha && fields.alpha->contains(press.origin)) {
        press.part = picker_part::alpha;
    }
}

std::size_t part_count(const ColorPicker& picker) {
    return (picker.show_alpha ? picker_part::alpha : picker_part::hue) + 1;
}

void drag_to(const ColorPicker& picker, const WidgetContext& widget, UiVec2 point) {
    const auto part = widget.dragged_part();
    if (!part) return;
    const UiRect square = color_picker_fields(picker, widget.rect).square;
    const float rightwards = Track::spanning(square).fraction_at(point.x);

    Hsva color = current_color(picker, widget);
    if (part == picker_part::square) {
        color.saturation = rightwards;
        color.value = 1 - Track{square.y0, square.height()}.fraction_at(point.y);
    } else if (part == picker_part::hue) {
        color.hue = wrap_turns(rightwards);
    } else {
        color.alpha = rightwards;
    }
    report_color(widget, color, *part);
}

void adjust_by_key(const ColorPicker& picker, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers) {
    Hsva color = current_color(picker, widget);
    const auto part = step_color(color, key, modifiers, picker.show_alpha);
    if (!part) return;
    report_color(widget, color, *part);
    widget.state.committed = true;
}

} // namespace corvane::ui
