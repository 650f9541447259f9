#pragma once

#include "corvane_ui/view/style.hpp"

#include <cstddef>
#include <string_view>

namespace corvane::ui {

struct TextExtent {
    /// Of the widest line.
    float width = 0;
    float height = 0;
    std::size_t line_count = 1;
};

/// How large a text is when drawn. Nothing wraps: only a line feed starts a new line.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    TextExtent measure_ui_text(std::string_view text, const UiTextStyle& style) const;
    /// The width of a text that holds no line feed.
    virtual float line_width(std::string_view line, const UiTextStyle& style) const = 0;
};

/// Metrics that need no font: every character is 0.55 of the font size wide.
class BuiltInTextMeasurer final : public TextMeasurer {
public:
    float line_width(std::string_view line, const UiTextStyle& style) const override;
};

} // namespace corvane::ui
