#include "corvane_ui/widgets/value_widget.hpp"

#include "corvane_ui/widgets/bezier_editor.hpp"
#include "corvane_ui/widgets/color_picker.hpp"
#include "corvane_ui/widgets/gradient_editor.hpp"
#include "corvane_ui/widgets/keyframe_lane.hpp"
#include "corvane_ui/widgets/range_bar_input.hpp"
#include "corvane_ui/widgets/slider.hpp"
#include "corvane_ui/widgets/timeline_ruler.hpp"

namespace corvane::ui {
namespace {

/// Calls `action` with the node's payload, if it accepts that kind.
void for_payload(const LayoutNode& node, auto action) {
    std::visit(
        [&](const auto& payload) {
            if constexpr (requires { action(payload); }) action(payload);
        },
        node.kind);
}

bool adjusts_values(KeyKind key) {
    using enum KeyKind;
    return key == ArrowLeft || key == ArrowRight || key == ArrowUp || key == ArrowDown || key == Home || key == End;
}

} // namespace

void sync_value_widget(const LayoutNode& node, const WidgetContext& widget) {
    for_payload(node,
                [&](const auto& payload) -> decltype(sync_value(payload, widget)) { sync_value(payload, widget); });
}

std::optional<Press> begin_press(const LayoutNode& node, UiVec2 point) {
    Press press{.widget = node.id, .origin = point};
    for_payload(node, [&](const auto& payload) -> decltype(press_part(payload, node.rect, press)) {
        press_part(payload, node.rect, press);
    });
    if (!press.part && (node.is<ColorPicker>() || node.is<AnimationRangeBar>())) return std::nullopt;
    return press;
}

std::size_t count_parts(const LayoutNode& node) {
    std::size_t count = 0;
    for_payload(node, [&](const auto& payload) -> decltype(void(part_count(payload))) { count = part_count(payload); });
    return count;
}

void drag_value_widget(const LayoutNode& node, const WidgetContext& widget, UiVec2 point) {
    for_payload(node, [&](const auto& payload) -> decltype(drag_to(payload, widget, point)) {
        drag_to(payload, widget, point);
    });
}

void adjust_value_by_key(const LayoutNode& node, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers) {
    if (!adjusts_values(key)) return;
    for_payload(node, [&](const auto& payload) -> decltype(adjust_by_key(payload, widget, key, modifiers)) {
        adjust_by_key(payload, widget, key, modifiers);
    });
}

void set_numeric_value(const LayoutNode& node, const WidgetContext& widget, float value) {
    for_payload(node, [&](const auto& payload) -> decltype(set_value(payload, widget, value)) {
        set_value(payload, widget, value);
    });
}

} // namespace corvane::ui
