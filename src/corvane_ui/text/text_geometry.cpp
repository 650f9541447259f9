#include "corvane_ui/text/text_geometry.hpp"

#include "corvane_base/graphemes.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_ui/text/text_lines.hpp"

#include <cmath>

namespace corvane::ui {
namespace {

constexpr Insets text_field_padding{.top = 3, .right = 6, .bottom = 3, .left = 6};
constexpr float caret_width = 1;

/// The line that lies `y` below the origin, or the nearest one.
ByteRange line_at(std::string_view text, float y, float advance) {
    ByteRange line{0, line_end(text, 0)};
    for (float skip = std::floor(y / advance); skip >= 1 && line.end < text.size(); --skip) {
        line = {line.end + 1, line_end(text, line.end + 1)};
    }
    return line;
}

std::size_t boundary_nearest(std::string_view line, float x, const UiTextStyle& style, const TextMeasurer& measurer) {
    if (!(x > 0)) return 0;
    const auto width = [&](std::size_t from, std::size_t to) {
        return measurer.line_width(line.substr(from, to - from), style);
    };
    float left = 0;
    std::size_t previous = 0;
    std::size_t start = 0;
    for (const std::string_view cluster : graphemes(line)) {
        // Measuring in pairs takes kerning into account without measuring every prefix.
        const float right = left + width(previous, start + cluster.size()) - width(previous, start);
        if ((left + right) / 2 > x) return start;
        left = right;
        previous = start;
        start += cluster.size();
    }
    return line.size();
}

} // namespace

float line_advance(const UiTextStyle& style) { return std::max({style.line_height, style.size, 1.0f}); }

UiVec2 text_origin(UiRect box, std::string_view text, const UiTextStyle& style, UiVec2 scroll) {
    const float spare_height = text.contains('\n') ? 0 : std::max(box.height() - line_advance(style), 0.0f);
    return {box.x0 - scroll.x, box.y0 + spare_height / 2 - scroll.y};
}

CaretPosition text_caret_position(std::string_view text, std::size_t index, const UiTextStyle& style,
                                  const TextMeasurer& measurer) {
    const std::string_view before = text.substr(0, utf8::floor_boundary(text, index));
    const auto line_number = static_cast<float>(std::ranges::count(before, '\n'));
    return {
        .x = measurer.line_width(before.substr(line_start(before, before.size())), style),
        .y = line_number * line_advance(style),
        .height = line_advance(style),
    };
}

std::vector<SelectionSegment> selection_segments(std::string_view text, ByteRange range, const UiTextStyle& style,
                                                 const TextMeasurer& measurer) {
    std::vector<SelectionSegment> segments;
    const std::size_t end = std::min(range.end, text.size());
    for (std::size_t start = range.start; start < end;) {
        const std::size_t stop = std::min(line_end(text, start), end);
        segments.push_back(
            {text_caret_position(text, start, style, measurer), text_caret_position(text, stop, style, measurer)});
        start = stop + 1;
    }
    return segments;
}

std::size_t text_index_at(std::string_view text, UiVec2 point, const UiTextStyle& style, const TextMeasurer& measurer) {
    const ByteRange line = line_at(text, point.y, line_advance(style));
    return line.start + boundary_nearest(text.substr(line.start, line.end - line.start), point.x, style, measurer);
}

UiRect text_field_area(UiRect field) { return field.inset(text_field_padding); }

TextFieldView focused_text_field_view(UiRect field, std::string_view text, std::size_t caret, const UiTextStyle& style,
                                      const TextMeasurer& measurer) {
    const UiRect area = text_field_area(field);
    const CaretPosition position = text_caret_position(text, caret, style, measurer);
    const UiVec2 scroll{std::max(position.x - area.width() + caret_width, 0.0f),
                        std::max(position.y + position.height - area.height(), 0.0f)};
    const UiVec2 origin = text_origin(area, text, style, scroll);
    return {origin,
            UiRect::from_origin_size({origin.x + position.x, origin.y + position.y}, {caret_width, position.height})};
}

} // namespace corvane::ui
