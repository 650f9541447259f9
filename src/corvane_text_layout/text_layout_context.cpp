#include "corvane_text_layout/text_layout_context.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_text_layout/layout/line_setting.hpp"
#include "corvane_text_layout/layout/shaping.hpp"

#include <algorithm>

namespace corvane::text_layout {
namespace {

/// Texts shorter than this are split and shaped whole in well under a millisecond.
constexpr std::size_t fewest_pieced_bytes = 8192;
/// More than the characters that shaping looks at either side of what it shapes, however the bytes decode.
constexpr std::size_t shaping_context_bytes = 32;

/// Where each paragraph of valid UTF-8 ends: after a line break, which graphemes never join across, with a carriage
/// return and a line feed together.
std::vector<std::size_t> paragraph_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t offset = 0; offset < text.size();) {
        const utf8::Decoded decoded = utf8::decode(text, offset);
        offset += decoded.length;
        if (decoded.character == U'\r' && offset < text.size() && text[offset] == '\n') ++offset;
        if (is_line_break(decoded.character)) ends.push_back(offset);
    }
    if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
    return ends;
}

void move_offsets(Paragraph& paragraph, std::ptrdiff_t by) {
    const auto moved = [&](std::size_t offset) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + by);
    };
    paragraph.text_start = moved(paragraph.text_start);
    for (Cell& cell : paragraph.cells) {
        cell.cluster.text_start = moved(cell.cluster.text_start);
        cell.cluster.text_end = moved(cell.cluster.text_end);
    }
}

/// As splitting and shaping the whole text, paragraph by paragraph, taking from `cache` those seen before.
std::vector<Paragraph> pieced_paragraphs(FontSelector& selector, ParagraphCache& cache, std::string_view text,
                                         const TextLayoutRequest& request, std::uint64_t font_revision) {
    std::vector<Paragraph> paragraphs;
    std::size_t start = 0;
    for (const std::size_t end : paragraph_ends(text)) {
        const std::size_t window_start = start - std::min(start, shaping_context_bytes);
        const std::size_t window_end = std::min(text.size(), end + shaping_context_bytes);
        ParagraphCache::Key key{std::string(text.substr(window_start, window_end - window_start)), start - window_start,
                                end - window_start, request, font_revision};
        const Paragraph* kept = cache.find(key);
        Paragraph paragraph;
        if (kept) {
            paragraph = *kept;
        } else {
            std::vector<Paragraph> split = split_paragraphs(text.substr(start, end - start));
            paragraph = std::move(split.front());
            move_offsets(paragraph, static_cast<std::ptrdiff_t>(key.start));
            shape_paragraph(paragraph, key.text, request, selector);
        }
        cache.keep(std::move(key), paragraph);
        move_offsets(paragraph, static_cast<std::ptrdiff_t>(window_start));
        paragraphs.push_back(std::move(paragraph));
        start = end;
    }
    // A final line break starts an empty paragraph.
    if (!paragraphs.back().cells.empty() && paragraphs.back().cells.back().cluster.is_line_break)
        paragraphs.push_back({.text_start = text.size()});
    cache.end_layout();
    return paragraphs;
}

TextLayout build_layout(TextLayoutContext& context, std::string_view text, const TextLayoutRequest& request) {
    FontSelector selector(context.fonts, request);
    std::vector<Paragraph> paragraphs;
    if (text.size() >= fewest_pieced_bytes && utf8::is_valid(text)) {
        paragraphs = pieced_paragraphs(selector, context.paragraphs, text, request, context.fonts.revision());
    } else {
        paragraphs = split_paragraphs(text);
        for (Paragraph& paragraph : paragraphs) shape_paragraph(paragraph, text, request, selector);
    }
    return set_lines(std::move(paragraphs), request, *selector.primary());
}

} // namespace

TextLayoutContext new_text_layout_context(SystemFonts system_fonts) {
    return {.fonts = new_font_collection(system_fonts)};
}

std::shared_ptr<const TextLayout> layout_text(TextLayoutContext& context, std::string_view text,
                                              TextLayoutRequest request) {
    LayoutKey key{std::string(text), resolve_request(std::move(request)), context.fonts.revision()};
    if (auto known = context.layouts.find(key)) return known;
    auto layout = std::make_shared<const TextLayout>(build_layout(context, text, key.request));
    context.layouts.insert(std::move(key), layout);
    return layout;
}

} // namespace corvane::text_layout
