#pragma once

#include "corvane_ui/view/style.hpp"
#include "corvane_ui/view/view_kind.hpp"

#include <algorithm>

// What measuring and painting a button must agree on.

namespace corvane::ui {

inline constexpr float button_icon_gap = 5;

inline UiTextStyle button_icon_style(const Button& button, const UiTextStyle& text_style) {
    constexpr float size_beside_text = 16;
    constexpr float size_alone = 18;
    const float size = std::max(text_style.size, button.text ? size_beside_text : size_alone);
    return {std::string(icon_family), text_style.color, size, std::max(text_style.line_height, size)};
}

/// What a button without an icon shows.
inline const std::string& button_caption(const Button& button) { return button.text ? *button.text : button.name; }

} // namespace corvane::ui
