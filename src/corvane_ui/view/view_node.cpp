#include "corvane_ui/view/view_node.hpp"

namespace corvane::ui {

std::string button_name(const std::optional<std::string>& icon, const std::optional<std::string>& text) {
    return icon.value_or("") + (icon && text ? " " : "") + text.value_or("");
}

ViewNode new_button_node(WidgetId id, std::optional<std::string> icon, std::optional<std::string> text) {
    Button button;
    button.name = button_name(icon, text);
    button.icon = std::move(icon);
    button.text = std::move(text);

    ViewNode node;
    node.id = id;
    node.kind = std::move(button);
    node.style.padding = {.top = 6, .right = 10, .bottom = 6, .left = 10};
    node.style.justify = Justify::Center;
    return node;
}

} // namespace corvane::ui
