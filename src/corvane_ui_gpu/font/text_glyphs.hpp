#pragma once

#include "corvane_ui_gpu/font/glyph_atlas.hpp"

#include <vector>

namespace corvane::ui_gpu {

/// Lays out one text primitive and appends a glyph instance for each glyph that can show, rasterising the glyphs
/// that the atlas lacks. Glyphs that lie wholly outside the primitive's rectangle and clip are left out.
Result<void, UiRenderError> push_text_glyphs(const gpu::Device& device, const UiFonts& fonts, GlyphAtlas& atlas,
                                             const ui::TextPrimitive& text, std::vector<Instance>& instances);

} // namespace corvane::ui_gpu
