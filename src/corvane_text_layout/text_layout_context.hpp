#pragma once

#include <memory>
#include <string_view>

#include "corvane_text_layout/fonts/font_collection.hpp"
#include "corvane_text_layout/layout/layout_cache.hpp"
#include "corvane_text_layout/text_layout.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

namespace corvane::text_layout {

/// The fonts and recent layouts of one owner, kept for its lifetime. Cheap to create; for one thread at a time.
/// Call `fonts.register_fonts(project.fonts)` before laying out the text of a project.
struct TextLayoutContext {
    FontCollection fonts;
    LayoutCache layouts;
    ParagraphCache paragraphs;
};

TextLayoutContext new_text_layout_context(SystemFonts system_fonts = SystemFonts::Include);

/// Never fails and never gives null. Asking again for a recent layout only costs a look-up.
std::shared_ptr<const TextLayout> layout_text(TextLayoutContext& context, std::string_view text,
                                              TextLayoutRequest request);

} // namespace corvane::text_layout
