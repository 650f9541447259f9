#include "support/text_fit.hpp"

#include <fmt/format.h>

namespace corvane::test {

namespace {

// Half a point of rounding between the box and its lines.
constexpr float slack = 0.5f;

} // namespace

std::vector<TextPastItsBox> texts_past_their_boxes(text_layout::TextLayoutContext& context,
                                                   const document::Project& project) {
    context.fonts.register_fonts(project.fonts);
    std::vector<TextPastItsBox> past;
    for (const auto& [id, entity] : project.entities) {
        const document::TextEntity* text = entity.text();
        if (!text || text_layout::height_follows_text(text->sizing)) continue;
        const auto layout = text_layout::layout_text(context, text->content, text_layout::layout_request(*text));
        const bool too_wide =
            !text_layout::width_follows_text(text->sizing) && layout->width > text->display_size.width + slack;
        if (too_wide || layout->height > text->display_size.height + slack)
            past.push_back({entity.name, layout->width, layout->height, text->display_size, layout->lines.size()});
    }
    return past;
}

std::string describe(const TextPastItsBox& text) {
    return fmt::format("{} takes {} lines, {:.1f} x {:.1f}, in a box of {:.1f} x {:.1f}", text.name, text.lines,
                       text.width, text.height, text.box.width, text.box.height);
}

} // namespace corvane::test
