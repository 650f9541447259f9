#include "corvane_base/numeric.hpp"
#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/widgets/timeline_ruler.hpp"
#include "corvane_ui/widgets/track.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace corvane::ui {
namespace {

constexpr std::uint32_t max_ticks = 1024;
constexpr UiVec2 head_size{48, 20};
constexpr UiVec2 duration_handle_size{16, 18};
constexpr float pointer_height = 5;
constexpr float marker_line_width = 1.5f;
constexpr float major_tick_alpha = 0.72f;
constexpr float minor_tick_alpha = 0.42f;
/// A view that starts a float's rounding past a tick still starts with that tick.
constexpr double tick_tolerance = 1e-4;
constexpr float label_width_per_second = 36;
/// Between a second label's box and the tops of the ticks below it.
constexpr float label_gap = 2;
/// The least room between two second labels.
constexpr float label_spacing = 4;

/// The ruler's bands, from the top: the playhead's head, its pointer, and the ticks.
struct RulerFrame {
    UiRect rect;
    ValueRange range;
    float head_bottom = rect.y0 + std::min(rect.height(), head_size.y);
    float baseline = head_bottom + std::min(std::max(rect.y1 - head_bottom, 0.0f), pointer_height);

    float x_of(float value) const { return Track::spanning(rect).x_at(range.fraction(value)); }

    /// A box centred on `x`, but kept inside the ruler.
    UiRect marker(float x, float width, float top, float bottom) const {
        width = std::min(width, rect.width());
        const float left = std::max(std::min(x - width / 2, rect.x1 - width), rect.x0);
        return {left, top, left + width, bottom};
    }
};

/// The relative luminance of an sRGB-encoded colour, as contrast is reckoned.
float relative_luminance(Rgba color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

/// White or black, whichever stands out more from `fill`: the head takes the accent, which is light in one theme
/// and dark enough in the other for white to fade into it.
Rgba ink_on(Rgba fill) {
    const float luminance = relative_luminance(fill);
    return (1.05f / (luminance + 0.05f)) >= ((luminance + 0.05f) / 0.05f) ? white : Rgba{0, 0, 0, 1};
}

/// The labels are text, and take the ruler's text colour at its own opacity whatever state it is in: the marks'
/// colour is a groove's, and a disabled ruler's is the disabled fill, neither of which a label can be read in.
void paint_ticks(const NodePainter& painter, const NodePainter& labels, const RulerFrame& frame,
                 const RulerValues& values, Rgba color) {
    const float spacing = values.major_step / static_cast<float>(values.minor_divisions);
    if (!std::isnormal(spacing)) return;
    const auto count =
        std::min(saturating_cast<std::uint32_t>(std::floor(frame.range.span() / spacing) + 1), max_ticks);
    // Ticks stand on whole multiples of their spacing, counted from time 0, so that a view scrolled to 0.82 s labels
    // the tick at 1 s "1s" rather than the one at 0.82 s. A view that starts on a tick starts with it.
    const double first = std::ceil(static_cast<double>(frame.range.lo) / spacing - tick_tolerance);
    const auto divisions = static_cast<std::int64_t>(values.minor_divisions);
    const float top = frame.baseline + 2;
    const Rgba major_color = color.with_alpha(major_tick_alpha);
    const UiTextStyle label_style = labels.text_style();
    // A label stands a whole line high just above the ticks, so that neither its ascenders nor its descenders
    // are cut and the minor ticks after its own do not run into it.
    const float label_bottom = std::max(top - label_gap, frame.rect.y0);
    const float label_top = std::max(label_bottom - std::max(label_style.line_height, 0.0f), frame.rect.y0);
    const float label_width = std::max(values.major_step, 1.0f) * label_width_per_second;

    // The last label, pushed back from the ruler's end, may fall on the one before it: that one is left out then,
    // and its tick still shows. So each label waits for the next before it is drawn.
    std::optional<std::pair<std::string, UiRect>> waiting;
    float waiting_right = -std::numeric_limits<float>::infinity();
    for (std::uint32_t tick = 0; tick < count; ++tick) {
        const double index = first + tick;
        const auto value = static_cast<float>(index * spacing);
        // Rounding must not add a tick past the end.
        if (value > frame.range.hi + spacing * 0.25f) break;
        const float x = frame.x_of(value);
        const std::int64_t whole = saturating_cast<std::int64_t>(index);
        if ((whole % divisions + divisions) % divisions != 0) {
            painter.line({x, top}, {x, top + 2}, 1.5f, color.with_alpha(minor_tick_alpha));
            continue;
        }
        painter.line({x, top}, {x, top + 5}, 1, major_color);
        const std::string label = format_ruler_label(value, values.major_step);
        // The last labels move left of their tick rather than run past the ruler's end.
        const float text_width = painter.measurer.measure_ui_text(label, label_style).width;
        const float left = std::max(std::min(x + 5, frame.rect.x1 - text_width), frame.rect.x0);
        if (waiting && left >= waiting_right + label_spacing) labels.text(waiting->first, label_style, waiting->second);
        waiting.emplace(label, UiRect{left, label_top, left + label_width, label_bottom});
        waiting_right = left + text_width;
    }
    if (waiting) labels.text(waiting->first, label_style, waiting->second);
}

void paint_double_arrow(const NodePainter& painter, UiVec2 center, Rgba color) {
    constexpr float width = 1.25f;
    constexpr float reach = 4;
    constexpr float barb = 2.5f;
    painter.line({center.x - reach, center.y}, {center.x + reach, center.y}, width, color);
    for (const float side : {-1.0f, 1.0f}) {
        for (const float rise : {-barb, barb}) {
            painter.line(center + UiVec2{side * reach, 0}, center + UiVec2{side * (reach - barb), rise}, width, color);
        }
    }
}

/// At rest the handle takes the full colour of the ruler's second marks, which stands out from whatever panel the
/// ruler lies on: the track colour, meant for grooves, all but vanishes on a light one, and the marks' own faded
/// colour on the handle's fill.
void paint_duration_handle(const NodePainter& painter, const RulerFrame& frame, float duration, Rgba tick_color) {
    if (duration < frame.range.lo || duration > frame.range.hi) return;
    const UiPaintTheme& theme = painter.theme;
    const bool held = painter.state.pressed && painter.state.item == ruler_part::duration;
    const Rgba color = held || painter.state.focused ? theme.accent_color : tick_color;
    const float x = frame.x_of(duration);
    const float top = frame.rect.y0 + 1;
    const UiRect handle =
        frame.marker(x, duration_handle_size.x, top, top + std::min(frame.rect.height(), duration_handle_size.y));

    painter.draw({rounded(4), handle, held ? theme.pressed_fill : theme.control_fill, Border{color, 1}});
    paint_double_arrow(painter, handle.center(), color);
    painter.line_on_top({x, handle.y1}, {x, painter.clip.y1}, marker_line_width, color);
}

void paint_playhead_head(const NodePainter& painter, const RulerFrame& frame, float value, Rgba color) {
    const float x = frame.x_of(value);
    const UiRect head = frame.marker(x, head_size.x, frame.rect.y0, frame.head_bottom);
    std::optional<Border> border;
    if (painter.state.focused) border = Border{painter.theme.border_color, painter.theme.focus_border_width};
    painter.draw({rounded(6), head, color, border, painter.node.style.shadow});

    if (frame.baseline > frame.head_bottom) {
        for (const float side : {-3.0f, 3.0f}) painter.line({x + side, head.y1 - 1.5f}, {x, frame.baseline}, 4, color);
    }
    const UiRect label = head.inset({.top = 2, .right = 8, .bottom = 2, .left = 8});
    painter.text(fmt::format("{:.2f}", value), painter.text_style(ink_on(color.with_alpha(1))), label);
}

} // namespace

void paint(const NodePainter& node_painter, const TimelineRuler& ruler) {
    const RulerValues values = ruler_values(ruler);
    const bool active = node_painter.node.takes_input();
    const NodePainter painter = node_painter.dimmed_unless(active);
    const UiPaintTheme& theme = painter.theme;
    const RulerFrame frame{painter.node.rect, values.range};

    // The state has one value: that of whichever handle is in use.
    const bool moves_duration = painter.state.item == ruler_part::duration;
    const float playhead = moves_duration ? values.value : painter.state.value.value_or(values.value);
    const Rgba playhead_color = active ? painter.background_or(theme.accent_color) : theme.disabled_fill;

    const Rgba tick_color = active ? painter.foreground.value_or(theme.track_color) : theme.disabled_fill;
    paint_ticks(painter, node_painter, frame, values, tick_color);
    const float x = frame.x_of(playhead);
    painter.line_on_top({x, frame.baseline}, {x, painter.clip.y1}, marker_line_width, playhead_color);
    if (values.duration) {
        const float duration = moves_duration ? painter.state.value.value_or(*values.duration) : *values.duration;
        paint_duration_handle(painter, frame, duration, tick_color);
    }
    paint_playhead_head(painter, frame, playhead, playhead_color);
}

} // namespace corvane::ui
