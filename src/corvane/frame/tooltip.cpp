#include "corvane/frame/tooltip.hpp"

#include "corvane_base/utf8.hpp"

#include <algorithm>

namespace corvane::shell {

std::optional<std::string_view> icon_button_tooltip(const ui::LayoutNode& node) {
    const auto* button = node.as<ui::Button>();
    if (!button || button->text || !node.tooltip) return std::nullopt;
    const std::string_view text = utf8::trim(*node.tooltip);
    if (text.empty()) return std::nullopt;
    return text;
}

namespace {

void push_tooltip(ui::DrawList& list, std::string_view text, const std::string& family, const ui::UiRect& button,
                  ui::UiRect viewport, bool light_theme, const ui::TextMeasurer& measurer) {
    const ui::UiTextStyle style{
        .family = family,
        .color = light_theme ? ui::Rgba::from_bytes(37, 37, 35) : ui::Rgba{0.92f, 0.93f, 0.95f, 1},
        .size = 12,
        .line_height = 16,
    };
    const ui::TextExtent extent = measurer.measure_ui_text(text, style);
    const float width = extent.width + 16;
    const float height = std::max(extent.height, 16.0f) + 10;
    const float x = std::clamp((button.x0 + button.x1) / 2 - width / 2, viewport.x0 + 4,
                               std::max(viewport.x1 - width - 4, viewport.x0 + 4));
    float y = button.y1 + 8;
    if (y + height > viewport.y1 - 4) y = button.y0 - height - 8;

    ui::push_layer_break(list);
    list.push(ui::ShapePrimitive{
        .shape = ui::shape::RoundedBox{ui::CornerRadii::all(6)},
        .rect = {x, y, x + width, y + height},
        .clip = viewport,
        .fill = light_theme ? ui::Rgba::from_bytes(247, 247, 244) : ui::Rgba{0.09f, 0.095f, 0.11f, 1},
        .border = ui::Border{light_theme ? ui::Rgba::from_bytes(184, 184, 175, 0.86f) : ui::Rgba{1, 1, 1, 0.12f}, 1},
        .shadow = ui::Shadow{{0, 0, 0, light_theme ? 0.18f : 0.35f}, 0, 4, 12, 0},
    });
    list.push(ui::TextPrimitive{std::string(text), style, {x + 8, y + 5, x + width - 8, y + height - 5}, viewport});
}

} // namespace

TooltipStep draw_canvas_tooltip(ui::DrawList& list, const editor_canvas::CanvasTooltip& tooltip, ui::UiRect viewport,
                                bool light_theme, const ui::TextMeasurer& measurer) {
    if (tooltip.rested_seconds < tooltip_wait_seconds)
        return {.wait_seconds = tooltip_wait_seconds - tooltip.rested_seconds};
    const editor_canvas::ScreenRect& button = tooltip.button;
    push_tooltip(list, tooltip.text, ui::default_ui_text_style().family,
                 {button.min_x, button.min_y, button.max_x, button.max_y}, viewport, light_theme, measurer);
    return {};
}

TooltipStep draw_tooltip(ui::DrawList& list, const ui::UiLayout& layout, const ui::UiInteractionState& interaction,
                         double now, ui::UiRect viewport, bool light_theme, const ui::TextMeasurer& measurer) {
    const auto rested = ui::hover_duration(interaction, now);
    if (!rested || interaction.pressed_since_entered == rested->widget) return {};
    const ui::LayoutNode* node = layout.find(rested->widget);
    if (!node) return {};
    const auto text = icon_button_tooltip(*node);
    if (!text) return {};
    if (rested->seconds < tooltip_wait_seconds) return {.wait_seconds = tooltip_wait_seconds - rested->seconds};

    push_tooltip(list, *text, node->text_style.family, node->rect, viewport, light_theme, measurer);
    return {};
}

} // namespace corvane::shell
