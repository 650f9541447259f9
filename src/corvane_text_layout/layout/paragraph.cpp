#include "corvane_text_layout/layout/paragraph.hpp"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "corvane_base/invariant.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"

namespace corvane::text_layout {
namespace {

constexpr std::u32string_view line_break_characters = U"\n\v\f\r\u0085\u2028\u2029";

Cell new_cell(std::string_view text, const GraphemeRange& range) {
    const utf8::Decoded first = utf8::decode(text, range.start);
    const bool stands_alone = first.length == range.end - range.start;
    const bool is_line_break = line_break_characters.contains(first.character);
    return {
        .cluster = {.text_start = range.start,
                    .text_end = range.end,
                    // Unlike White_Space, this leaves out the no-break spaces, which must not hang.
                    .is_space = stands_alone && !is_line_break && u_isWhitespace(static_cast<UChar32>(first.character)),
                    .is_line_break = is_line_break},
        .first_character = first.character,
    };
}

/// A paragraph as ICU wants it, and where each cell starts in it.
struct Utf16Text {
    std::u16string units;
    std::vector<std::int32_t> cell_starts;

    std::int32_t size() const { return static_cast<std::int32_t>(units.size()); }

    void append(char32_t character) {
        if (U_IS_BMP(character)) {
            units.push_back(static_cast<char16_t>(character));
        } else {
            units.append({U16_LEAD(character), U16_TRAIL(character)});
        }
    }
};

Utf16Text to_utf16(const Paragraph& paragraph, std::string_view text) {
    Utf16Text converted;
    for (const Cell& cell : paragraph.cells) {
        converted.cell_starts.push_back(converted.size());
        for (std::size_t offset = cell.cluster.text_start; offset < cell.cluster.text_end;) {
            const utf8::Decoded decoded = utf8::decode(text, offset);
            converted.append(decoded.character);
            offset += decoded.length;
        }
    }
    return converted;
}

/// The first letter with a direction of its own decides that of the paragraph.
void resolve_directions(Paragraph& paragraph, const Utf16Text& text) {
    thread_local const icu::LocalUBiDiPointer bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi.getAlias(), text.units.data(), text.size(), UBIDI_DEFAULT_LTR, nullptr, &status);
    invariant(U_SUCCESS(status), "any text has bidirectional levels");

    paragraph.bidi_level = ubidi_getParaLevel(bidi.getAlias());
    for (std::size_t index = 0; index < paragraph.cells.size(); ++index) {
        paragraph.cells[index].bidi_level = ubidi_getLevelAt(bidi.getAlias(), text.cell_starts[index]);
    }
}

void find_break_opportunities(Paragraph& paragraph, const Utf16Text& text) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local const icu::LocalUBreakIteratorPointer breaks(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
    ubrk_setText(breaks.getAlias(), text.units.data(), text.size(), &status);
    invariant(U_SUCCESS(status), "the line breaking rules are available");

    for (std::size_t index = 1; index < paragraph.cells.size(); ++index) {
        paragraph.cells[index].may_start_line = ubrk_isBoundary(breaks.getAlias(), text.cell_starts[index]);
    }
}

} // namespace

bool is_line_break(char32_t character) { return line_break_characters.contains(character); }

std::vector<Paragraph> split_paragraphs(std::string_view text) {
    std::vector<Paragraph> paragraphs(1);
    for (const GraphemeRange& range : grapheme_ranges(text)) {
        const Cell& cell = paragraphs.back().cells.emplace_back(new_cell(text, range));
        if (cell.cluster.is_line_break) paragraphs.push_back({.text_start = range.end});
    }
    for (Paragraph& paragraph : paragraphs) {
        if (paragraph.cells.empty()) continue;
        const Utf16Text converted = to_utf16(paragraph, text);
        resolve_directions(paragraph, converted);
        find_break_opportunities(paragraph, converted);
    }
    return paragraphs;
}

std::vector<std::int32_t> visual_order(std::span<const Cell> line) {
    std::vector<UBiDiLevel> levels;
    for (const Cell& cell : line) levels.push_back(cell.bidi_level);
    std::vector<std::int32_t> order(line.size());
    ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(levels.size()), order.data());
    return order;
}

} // namespace corvane::text_layout
