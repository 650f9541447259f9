#include "corvane/frame/preset_drag.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/input/canvas_shortcuts.hpp"
#include "corvane_editor/operations/preset_drops.hpp"

#include <algorithm>

namespace corvane::shell {
namespace {

constexpr ui::Rgba valid_color = ui::Rgba::from_bytes(255, 138, 56);
constexpr ui::Rgba invalid_color{0.82f, 0.3f, 0.34f, 1};

ui::Rgba with_alpha(ui::Rgba color, float alpha) {
    color.a = alpha;
    return color;
}

editor_canvas::ScreenRect screen_rect(const ui::UiRect& rect) { return {rect.x0, rect.y0, rect.x1, rect.y1}; }

std::optional<document::Position> pointer_of(const ui::InputEvent& event) {
    if (const auto* moved = std::get_if<ui::input::PointerMoved>(&event))
        return document::Position{moved->position.x, moved->position.y};
    if (const auto* button = std::get_if<ui::input::PointerButton>(&event))
        return document::Position{button->position.x, button->position.y};
    return std::nullopt;
}

std::optional<document::Position> last_left_release(std::span<const ui::InputEvent> events) {
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        const auto* button = std::get_if<ui::input::PointerButton>(&*event);
        if (button && button->button == ui::PointerButtonKind::Left && button->state == ui::PressState::Released)
            return document::Position{button->position.x, button->position.y};
    }
    return std::nullopt;
}

std::string_view dragged_name(const editor::PresetDrag& preset) {
    return match(
        preset, [](editor_core::AnimationPreset animation) { return editor_core::animation_preset_name(animation); },
        [](editor::TextInterpolationDrag) { return std::string_view("Interpolate Text"); });
}

void draw_outline(ui::DrawList& list, const editor::DropTarget& target, ui::UiRect clip) {
    for (std::size_t corner = 0; corner < target.outline.size(); ++corner) {
        const document::Position from = target.outline[corner];
        const document::Position to = target.outline[(corner + 1) % target.outline.size()];
        ui::push_line_segment(list, clip, with_alpha(valid_color, 0.2f), {from.x, from.y}, {to.x, to.y}, 6);
        ui::push_line_segment(list, clip, valid_color, {from.x, from.y}, {to.x, to.y}, 2);
    }
}

void draw_marker_and_label(ui::DrawList& list, document::Position pointer, std::string_view name, ui::Rgba color,
                           ui::UiRect viewport, bool light, const ui::TextMeasurer& measurer) {
    const auto [px, py] = pointer;
    list.push(ui::ShapePrimitive{.shape = ui::shape::Ellipse{},
                                 .rect = {px - 6, py - 6, px + 6, py + 6},
                                 .clip = viewport,
                                 .fill = with_alpha(color, 0.24f),
                                 .border = ui::Border{color, 2}});

    const ui::UiTextStyle style{.family = "ui",
                                .color = light ? ui::Rgba::from_bytes(37, 37, 35) : ui::Rgba{0.94f, 0.95f, 0.96f, 1},
                                .size = 13,
                                .line_height = 18};
    const auto [vx0, vy0, vx1, vy1] = viewport;
    const float text_width = measurer.measure_ui_text(name, style).width;
    const float width =
        std::min(std::clamp(text_width + 42, 108.0f, 220.0f), std::max(std::max(vx1 - vx0, 0.0f) - 16, 1.0f));
    const float height = std::min(std::max(std::max(vy1 - vy0, 0.0f) - 16, 1.0f), 34.0f);
    float x = px + 16 + width + 8 > vx1 ? px - 16 - width : px + 16;
    x = std::clamp(x, vx0 + 8, std::max(vx1 - width - 8, vx0 + 8));
    float y = py + 16 + height + 8 > vy1 ? py - 16 - height : py + 16;
    y = std::clamp(y, vy0 + 8, std::max(vy1 - height - 8, vy0 + 8));

    list.push(ui::ShapePrimitive{
        .shape = ui::shape::RoundedBox{ui::CornerRadii::all(4)},
        .rect = {x, y, x + width, y + height},
        .clip = viewport,
        .fill = light ? ui::Rgba::from_bytes(247, 247, 244, 0.98f) : ui::Rgba::from_bytes(34, 36, 38, 0.98f),
        .border = ui::Border{color, 1},
        .shadow = ui::Shadow{{0, 0, 0, 0.34f}, 0, 4, 12, 0},
    });
    const float middle = y + height / 2;
    list.push(ui::ShapePrimitive{.shape = ui::shape::Ellipse{},
                                 .rect = {x + 10, middle - 4, x + 18, middle + 4},
                                 .clip = viewport,
                                 .fill = color});
    list.push(ui::TextPrimitive{std::string(name), style, {x + 26, y + 8, x + width - 8, y + 26}, viewport});
}

} // namespace

bool track_preset_drag(editor::EditorApplication& editor, const PresetDragFrame& frame,
                       const ui::TextMeasurer& measurer, ui::DrawList& feedback, editor::FrameCommands& commands) {
    const bool dragging = editor.preset_drag.has_value();
    bool moved = false;
    if (dragging) {
        for (const ui::InputEvent& event : frame.events)
            if (auto pointer = pointer_of(event)) {
                editor.preset_drag_point = *pointer;
                moved = true;
            }
    }
    const bool animating = editor.settings.mode == editor_core::EditorMode::Animate;
    const auto forget = [&] {
        editor.preset_drag.reset();
        editor.preset_drag_point.reset();
    };

    if (const auto released = last_left_release(frame.events)) {
        if (dragging && animating && frame.evaluated_scene && frame.canvas) {
            editor::release_preset_drag(editor, frame.evaluated_scene->projects, screen_rect(*frame.canvas), *released,
                                        commands);
        }
        forget();
        return dragging;
    }
    if (editor::ends_drag_without_drop(frame.events)) {
        forget();
        return dragging;
    }
    if (!dragging || !editor.preset_drag_point) return false;

    const document::Position pointer = *editor.preset_drag_point;
    std::optional<editor::DropTarget> target;
    if (animating && frame.canvas && frame.evaluated_scene)
        target = editor::preset_drop_target_at(editor, frame.evaluated_scene->projects, screen_rect(*frame.canvas),
                                               *editor.preset_drag, pointer);
    if (target) draw_outline(feedback, *target, frame.viewport);
    draw_marker_and_label(feedback, pointer, dragged_name(*editor.preset_drag), target ? valid_color : invalid_color,
                          frame.viewport, frame.light_theme, measurer);
    return moved;
}

} // namespace corvane::shell
