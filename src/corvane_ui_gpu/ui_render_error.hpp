#pragma once

#include "corvane_ui/paint/draw_list.hpp"

#include <cstdint>
#include <string>

namespace corvane::ui_gpu {

/// Why the UI renderer could not be made, or could not prepare a frame.
struct UiRenderError {
    enum class Kind { InvalidFont, GlyphAtlasFull, GlyphTooLarge, TooManyInstances, TextureNotRegistered };

    Kind kind = Kind::InvalidFont;
    /// The padded raster of a `GlyphTooLarge`.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// The id of a `TextureNotRegistered`.
    ui::TextureId texture;

    static UiRenderError glyph_too_large(std::uint32_t width, std::uint32_t height);
    static UiRenderError texture_not_registered(ui::TextureId texture);

    /// For the user.
    std::string message() const;
    /// For a log: the variant and its fields.
    std::string debug_text() const;

    bool operator==(const UiRenderError&) const = default;
};

/// "TextureId(7)".
std::string debug_text(ui::TextureId texture);

} // namespace corvane::ui_gpu
