#include "corvane_ui/text/text_measurer.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_ui/text/text_lines.hpp"

namespace corvane::ui {

TextExtent TextMeasurer::measure_ui_text(std::string_view text, const UiTextStyle& style) const {
    TextExtent extent{.line_count = 0};
    for (std::size_t start = 0; start <= text.size(); ++extent.line_count) {
        const std::size_t end = line_end(text, start);
        extent.width = std::max(extent.width, line_width(text.substr(start, end - start), style));
        start = end + 1;
    }
    extent.height = std::max(style.line_height, style.size) * static_cast<float>(extent.line_count);
    return extent;
}

float BuiltInTextMeasurer::line_width(std::string_view line, const UiTextStyle& style) const {
    constexpr float advance_per_size = 0.55f;
    return static_cast<float>(utf8::character_count(line)) * advance_per_size * style.size;
}

} // namespace corvane::ui
