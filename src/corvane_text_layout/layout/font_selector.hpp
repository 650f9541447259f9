#pragma once

#include <string_view>
#include <vector>

#include "corvane_text_layout/fonts/font_collection.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

namespace corvane::text_layout {

/// Chooses the font of each grapheme of one text: the first of its stack that has it, else any that does.
class FontSelector {
public:
    FontSelector(FontCollection& fonts, const TextLayoutRequest& request);

    /// The first known family of the stack. It sets the baseline, and shows what no font has as a missing glyph.
    const FontHandle& primary() const { return primary_; }
    FontHandle font_for(std::string_view grapheme);

private:
    FontHandle font_with(std::u32string_view characters);

    FontCollection& fonts_;
    FaceRequest face_;
    std::vector<std::string> stack_;
    FontHandle primary_;
};

} // namespace corvane::text_layout
