#include "corvane_ai/text_fit.hpp"

#include <cmath>

namespace corvane::ai {
namespace {

// Sizes are tried this much smaller each step, then the step is halved this often.
constexpr float descent_step = 0.06f;
constexpr int search_steps = 5;
// Text is never set smaller than this share of the size asked for.
constexpr float smallest_share = 1.0f / 256;
// Glyph advances round differently at other zooms, which moves a word that only just fits, or only just does not,
// to another line. A size counts as fitting when the lines break the same way with this much less or more room.
constexpr float wrap_slack = 0.04f;

struct Trial {
    bool fits = false;
    FittedText text;
};

// Every wrapped line must end in the spaces before a word, not inside one.
bool breaks_between_words(std::string_view text, const text_layout::TextLayout& layout) {
    for (const text_layout::TextLine& line : layout.lines) {
        if (!line.is_wrapped) continue;
        if (line.text_end == 0 || line.text_end > text.size() || text[line.text_end - 1] != ' ') return false;
    }
    return true;
}

std::size_t line_count(text_layout::TextLayoutContext& context, std::string_view text,
                       text_layout::TextLayoutRequest request, float width) {
    request.max_width = width;
    return text_layout::layout_text(context, text, request)->lines.size();
}

Trial try_size(text_layout::TextLayoutContext& context, std::string_view text, const TextFitRequest& request,
               float size) {
    const text_layout::TextLayoutRequest layout_request{.family = std::string(request.family),
                                                        .size = size,
                                                        .line_height = request.line_height * size,
                                                        .letter_spacing = request.letter_spacing * size,
                                                        .max_width = request.width,
                                                        .weight = request.weight,
                                                        .alignment = request.alignment};
    const auto layout = text_layout::layout_text(context, text, layout_request);
    const FittedText fitted{.size = size,
                            .letter_spacing = layout_request.letter_spacing,
                            .line_height = layout_request.line_height,
                            .width = layout->width,
                            .height = layout->height,
                            .lines = layout->lines.size()};
    const bool fits = layout->width <= request.width && layout->height <= request.max_height &&
                      (request.max_lines == 0 || layout->lines.size() <= request.max_lines) &&
                      breaks_between_words(text, *layout);
    if (!fits) return {false, fitted};
    const std::size_t lines = layout->lines.size();
    const bool settled = line_count(context, text, layout_request, request.width * (1 - wrap_slack)) == lines &&
                         line_count(context, text, layout_request, request.width * (1 + wrap_slack)) == lines;
    return {settled, fitted};
}

} // namespace

FittedText fit_text(text_layout::TextLayoutContext& context, std::string_view text, const TextFitRequest& request) {
    if (!(request.width > 0 && request.max_height > 0 && request.max_size > 0)) return {};
    // Whether a size fits does not fall off evenly as it grows, since lines settle only at some sizes: step down
    // from the largest until one fits, then look for a larger one below the step that did not.
    const float smallest = request.max_size * smallest_share;
    float high = request.max_size;
    Trial best = try_size(context, text, request, high);
    if (best.fits) return best.text;
    float low = high;
    while (true) {
        low = std::max(smallest, low * (1 - descent_step));
        best = try_size(context, text, request, low);
        if (best.fits) break;
        if (low <= smallest) return {};
        high = low;
    }
    for (int step = 0; step < search_steps; ++step) {
        const float middle = (low + high) / 2;
        Trial trial = try_size(context, text, request, middle);
        if (trial.fits) {
            low = middle;
            best = std::move(trial);
        } else {
            high = middle;
        }
    }
    return best.text;
}

} // namespace corvane::ai
