#include "corvane_ui/text/line_fitting.hpp"

#include "corvane_base/graphemes.hpp"
#include "corvane_base/utf8.hpp"

#include <vector>

namespace corvane::ui {
namespace {

constexpr std::string_view ellipsis = "\xe2\x80\xa6";
/// Less than this overflow is a rounding of the layout, not a cut.
constexpr float tolerance = 0.5f;

} // namespace

std::string fitted_line(std::string_view text, const UiTextStyle& style, float width, const TextMeasurer& measurer) {
    if (text.empty() || text.find('\n') != std::string_view::npos ||
        measurer.line_width(text, style) <= width + tolerance)
        return std::string(text);
    // A box too small for the ellipsis itself shows nothing.
    if (measurer.line_width(ellipsis, style) > width + tolerance) return {};
    // The widths of longer starts never shrink, so the longest start that fits is found by halving.
    std::vector<std::size_t> ends;
    for (std::size_t end = next_grapheme_boundary(text, 0); end < text.size(); end = next_grapheme_boundary(text, end))
        ends.push_back(end);
    const auto shortened = [&](std::size_t end) {
        return std::string(utf8::trim_end(text.substr(0, end))) + std::string(ellipsis);
    };
    std::size_t fitting = 0;
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (measurer.line_width(shortened(ends[middle]), style) <= width + tolerance) {
            fitting = middle + 1;
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return fitting == 0 ? std::string(ellipsis) : shortened(ends[fitting - 1]);
}

std::string fitted_lines(std::string_view text, const UiTextStyle& style, float width, const TextMeasurer& measurer) {
    std::string fitted;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        fitted += fitted_line(text.substr(start, end - start), style, width, measurer);
        if (end == std::string_view::npos) return fitted;
        fitted += '\n';
        start = end + 1;
    }
}

} // namespace corvane::ui
