#include "corvane_base/overloaded.hpp"
#include "corvane_ui_script/view/script_view.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::ui_script {
namespace {

constexpr float connector_level_width = 20;
constexpr float connector_height = 24;
constexpr float fallback_bezier_step = 0.01f;

// Conversion trusts validation, but keeps what reaches the painter finite whatever it is given.

float unit_or(float value, float when_not_finite) {
    return std::clamp(std::isfinite(value) ? value : when_not_finite, 0.0f, 1.0f);
}

ui::Rgba safe_color(ui::Rgba color) {
    return {unit_or(color.r, 0), unit_or(color.g, 0), unit_or(color.b, 0), unit_or(color.a, 1)};
}

void drop_if_not_finite(std::optional<float>& value) {
    if (value && !std::isfinite(*value)) value.reset();
}

float positive_step_or_fallback(float step) { return std::isfinite(step) && step > 0 ? step : fallback_bezier_step; }

std::string without_line_breaks(std::string text) {
    std::erase_if(text, [](char byte) { return byte == '\n' || byte == '\r'; });
    return text;
}

/// The kind's payload as the toolkit is given it.
ui::ViewKind safe_kind(ui::ViewKind kind) {
    match(
        kind,
        [](ui::TextField& field) {
            if (field.placeholder) field.placeholder = without_line_breaks(std::move(*field.placeholder));
        },
        [](ui::ColorPicker& picker) { picker.color = safe_color(picker.color); },
        [](ui::GradientEditor& editor) {
            for (ui::GradientStop& stop : editor.stops) {
                stop.color = safe_color(stop.color);
                stop.offset = unit_or(stop.offset, 1);
            }
        },
        [](ui::AnimationRangeBar& bar) { drop_if_not_finite(bar.playhead); },
        [](ui::KeyframeLane& lane) { drop_if_not_finite(lane.playhead); },
        [](ui::CubicBezierEditor& editor) {
            editor.x_step = positive_step_or_fallback(editor.x_step);
            editor.y_step = positive_step_or_fallback(editor.y_step);
        },
        [](ui::TimelineRuler& ruler) {
            if (ruler.duration) return;
            ruler.duration_min = ruler.min;
            ruler.duration_max = ruler.max;
        },
        [](auto&) {});
    return kind;
}

ui::Style framed(float width, float height) { return {.width = width, .height = height}; }

ui::Style default_style(const ui::ViewKind& kind) {
    return match(
        kind, //
        [](const ui::Checkbox&) { return ui::Style{.padding = {.top = 3, .right = 4, .bottom = 3, .left = 4}}; },
        [](const ui::TextField&) { return framed(120, 24); },
        [](const ui::AnimationPresetTile&) { return framed(112, 96); },
        [](const ui::Slider&) { return framed(120, 20); }, //
        [](const ui::TimelineRuler&) { return framed(240, 42); },
        [](const ui::ColorPicker&) { return framed(180, 180); },
        [](const ui::GradientEditor&) { return framed(180, 54); },
        [](const ui::AnimationRangeBar&) { return framed(120, 24); },
        [](const ui::KeyframeLane&) { return framed(120, 20); },
        [](const ui::CubicBezierEditor&) { return framed(160, 100); },
        [](const ui::TreeConnector& connector) {
            return framed(static_cast<float>(connector.guides.size() + 1) * connector_level_width, connector_height);
        },
        [](const ui::Spacer&) { return ui::Style{.grow = 1}; }, //
        [](const auto&) { return ui::Style{}; });
}

ui::ViewNode convert_button(const std::string& id, ui::Button button) {
    // A button with nothing to show shows its id.
    const bool is_blank = !button.text && !button.icon;
    ui::ViewNode view = ui::new_button_node(ui::WidgetId::named(id), button.icon, is_blank ? id : button.text);
    view.tooltip = button.text.value_or(id);
    auto& made = std::get<ui::Button>(view.kind);
    if (button.name.empty()) button.name = std::move(made.name);
    button.text = std::move(made.text);
    view.kind = std::move(button);
    return view;
}

/// The node as its kind alone makes it.
ui::ViewNode unstyled_node(const ScriptViewNode& node) {
    if (const auto* button = std::get_if<ui::Button>(&node.kind)) return convert_button(*node.id, *button);
    ui::ViewNode view{.kind = safe_kind(node.kind), .style = default_style(node.kind)};
    if (node.id) view.id = ui::WidgetId::named(*node.id);
    return view;
}

/// Only widgets have a tooltip or can be disabled.
void apply_widget_style(const ScriptStyle& style, ui::ViewNode& view) {
    const auto apply = [&](auto& kind) {
        if constexpr (requires { kind.label; }) view.tooltip = kind.label;
        if constexpr (requires { kind.enabled; }) {
            kind.enabled = kind.enabled && !style.disabled;
            if (style.tooltip) view.tooltip = style.tooltip;
        }
    };
    std::visit(apply, view.kind);
}

} // namespace

ui::ViewNode convert_view_node(const ScriptViewNode& node) {
    ui::ViewNode view = unstyled_node(node);
    apply_style(node.style, view.style);
    apply_widget_style(node.style, view);
    view.children.reserve(node.children.size());
    for (const ScriptViewNode& child : node.children) view.children.push_back(convert_view_node(child));
    return view;
}

Result<ui::ViewNode> validate_and_convert_view(const ScriptViewNode& node) {
    ValidationPass pass;
    CORVANE_TRY(validate_view_tree(node, 0, pass));
    return convert_view_node(node);
}

} // namespace corvane::ui_script
