#include "corvane_text_layout/text_layout_context.hpp"

#include "corvane_text_layout/layout/line_setting.hpp"
#include "corvane_text_layout/layout/shaping.hpp"

namespace corvane::text_layout {
namespace {

TextLayout build_layout(FontCollection& fonts, std::string_view text, const TextLayoutRequest& request) {
    FontSelector selector(fonts, request);
    std::vector<Paragraph> paragraphs = split_paragraphs(text);
    for (Paragraph& paragraph : paragraphs) shape_paragraph(paragraph, text, request, selector);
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
    auto layout = std::make_shared<const TextLayout>(build_layout(context.fonts, text, key.request));
    context.layouts.insert(std::move(key), layout);
    return layout;
}

} // namespace corvane::text_layout
