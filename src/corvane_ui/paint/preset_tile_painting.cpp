#include "corvane_base/numeric.hpp"
#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/text/line_fitting.hpp"

#include <algorithm>
#include <numbers>

namespace corvane::ui {
namespace {

constexpr float stage_margin = 8;
constexpr float subject_size = 34;
/// How far, in cycles, the echo trails the subject.
constexpr float echo_lag = 0.1f;
constexpr float echo_opacity = 0.16f;

float progress_at(PreviewWaveform waveform, float phase) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float t = euclidean_remainder(phase, 1.0f);
    const float rest = 1 - t;
    switch (waveform) {
    case PreviewWaveform::Sweep: break;
    case PreviewWaveform::PingPong: return 1 - std::abs(2 * t - 1);
    case PreviewWaveform::Sine: return (1 - std::cos(2 * pi * t)) / 2;
    case PreviewWaveform::Bounce: return 1 - rest * std::abs(std::cos(3 * pi * t));
    case PreviewWaveform::Elastic: return 1 - rest * rest * rest * std::cos(4.5f * pi * t);
    }
    return t;
}

/// The subject at one moment of its cycle.
struct Pose {
    float progress;
    float base_size;
    UiVec2 scale;
    UiRect box;
};

Pose pose_at(const PresetPreview& preview, UiRect stage, float phase) {
    const float progress = progress_at(preview.waveform, phase);
    const float base_size = std::min({stage.width(), stage.height(), subject_size});
    const auto scaled = [&](float target) { return std::max(mix(1.0f, target, progress), 0.01f); };
    const UiVec2 scale{scaled(preview.scale.x), scaled(preview.scale.y)};
    const UiVec2 size = scale * base_size;
    const UiVec2 room = stage.size() - size;
    const UiVec2 travel{preview.offset.x * std::max(room.x, 0.0f) / 2, preview.offset.y * std::max(room.y, 0.0f) / 2};
    return {progress, base_size, scale, UiRect::from_center_size(stage.center() + travel * progress, size)};
}

Rgba tile_fill(const NodePainter& painter, bool enabled) {
    const UiPaintTheme& theme = painter.theme;
    if (!enabled) return theme.disabled_fill;
    if (painter.state.pressed) return theme.pressed_fill;
    return painter.state.hovered ? theme.hovered_fill : theme.control_fill;
}

void paint_ground_shadow(const NodePainter& painter, UiRect stage, const Pose& pose) {
    const UiVec2 size{std::max((0.14f * pose.scale.x + 0.72f) * pose.base_size, 4.0f),
                      std::max(0.12f * pose.base_size, 2.0f)};
    const UiRect oval = UiRect::from_center_size({stage.center().x, stage.y1 - 0.8f * size.y}, size);
    painter.faded(std::abs(1 - pose.progress) * 0.3f + 0.7f)
        .draw({shape::Ellipse{}, oval, painter.theme.border_color.with_alpha(0.32f)});
}

void paint_letters(const NodePainter& painter, UiRect box, Rgba color) {
    UiTextStyle style = painter.text_style(color);
    style.size = std::clamp(0.62f * box.height(), 8.0f, 28.0f);
    style.line_height = box.height();
    painter.text("Aa", style, box);
}

/// A rounded square with two eyes and a mouth, which shows the rotation.
void paint_face(const NodePainter& painter, const Pose& pose, float degrees, Rgba color) {
    const Shadow shadow{.color = {0, 0, 0, 0.28f}, .offset_y = 3, .blur = 7};
    painter.draw({rounded(4), pose.box, color, Border{white.with_alpha(0.22f), 1}, shadow});

    const UiVec2 size = pose.box.size();
    const UiVec2 center = pose.box.center();
    const Rgba features = painter.theme.control_fill;
    const float eye_radius = std::clamp(std::min(size.x, size.y) * 0.055f, 1.0f, 2.2f);
    for (const float side : {-0.18f, 0.18f}) {
        const UiVec2 eye = center + UiVec2{side * size.x, -0.1f * size.y};
        painter.draw({shape::Ellipse{}, circle(eye, eye_radius), features.with_alpha(0.88f)});
    }
    const float angle = to_radians(pose.progress * degrees);
    const UiVec2 reach = UiVec2{std::cos(angle), std::sin(angle)} * (0.2f * std::min({pose.base_size, size.x, size.y}));
    painter.line(center - reach, center + reach, 2, features.with_alpha(0.68f));
}

void paint_stage(const NodePainter& stage_painter, const PresetPreview& preview, UiRect stage, float phase) {
    const UiPaintTheme& theme = stage_painter.theme;
    const bool hovered = stage_painter.state.hovered;
    stage_painter.draw({rounded(6), stage, theme.control_fill.with_alpha(hovered ? 0.72f : 0.46f),
                        Border{theme.border_color.with_alpha(hovered ? 0.8f : 0.5f), 1}});

    const Pose pose = pose_at(preview, stage, phase);
    const NodePainter painter = stage_painter.faded(clamp_unit(mix(1.0f, preview.opacity, pose.progress)));
    const Rgba color = painter.node.style.foreground.value_or(theme.selected_fill);
    paint_ground_shadow(painter, stage, pose);
    const UiVec2 moved = pose.box.center() - stage.center();
    if (std::abs(moved.x) + std::abs(moved.y) > 0.5f) {
        painter.line(stage.center(), pose.box.center(), 2, color.with_alpha(0.24f));
    }

    const UiRect echo = pose_at(preview, stage, std::max(phase - echo_lag, 0.0f)).box;
    if (preview.subject == PreviewSubject::Text) {
        if (hovered) paint_letters(painter, echo, color.with_alpha(echo_opacity));
        paint_letters(painter, pose.box, color);
    } else {
        if (hovered) painter.draw({rounded(5), echo, color.with_alpha(echo_opacity)});
        paint_face(painter, pose, preview.rotation, color);
    }
}

} // namespace

void paint(const NodePainter& painter, const AnimationPresetTile& tile) {
    painter.body(painter.background_or(tile_fill(painter, tile.enabled)), painter.control_border());

    const UiRect inner = painter.node.rect.inflated(-stage_margin);
    // The band holds a line of the label, and one more line for each line break in it: a panel breaks a name that is
    // longer than the tile is wide, and makes the tile that much taller.
    const float line_height = painter.node.text_style.line_height;
    const auto breaks = static_cast<float>(std::ranges::count(tile.label, '\n'));
    const float label_height =
        std::max(std::min(line_height + 8, painter.node.rect.height() * 0.36f), 0.0f) + breaks * line_height;
    const UiRect stage =
        UiRect::from_origin_size(inner.origin(), {inner.width(), std::max(inner.height() - label_height, 0.0f)});
    const float phase = tile.enabled ? painter.state.preview_phase.value_or(0) : 0;
    paint_stage(painter.clipped_to(stage), tile.preview, stage, phase);
    // The band leaves room above and below the label; it sits in the middle of it. A line longer than the band ends
    // in an ellipsis, and the tile keeps the whole name as its own.
    const std::string caption = fitted_lines(tile.label, painter.text_style(), stage.width(), painter.measurer);
    const float text_height = painter.measurer.measure_ui_text(caption, painter.text_style()).height;
    const float label_top = stage.y1 + std::max(label_height - text_height, 0.0f) / 2;
    painter.text(caption, {stage.x0, label_top, stage.x1, stage.y1 + label_height});
}

} // namespace corvane::ui
