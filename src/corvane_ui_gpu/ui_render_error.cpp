#include "corvane_ui_gpu/ui_render_error.hpp"

#include <fmt/format.h>

namespace corvane::ui_gpu {

UiRenderError UiRenderError::glyph_too_large(std::uint32_t width, std::uint32_t height) {
    return {.kind = Kind::GlyphTooLarge, .width = width, .height = height};
}

UiRenderError UiRenderError::texture_not_registered(ui::TextureId texture) {
    return {.kind = Kind::TextureNotRegistered, .texture = texture};
}

std::string UiRenderError::message() const {
    switch (kind) {
    case Kind::InvalidFont: return "the UI font is not a valid OpenType font";
    case Kind::GlyphAtlasFull: return "the UI SDF glyph atlas is full";
    case Kind::GlyphTooLarge: return fmt::format("glyph raster {}x{} exceeds the atlas", width, height);
    case Kind::TooManyInstances: return "the UI instance count exceeds u32";
    case Kind::TextureNotRegistered: return fmt::format("UI texture {} is not registered", texture.value);
    }
    return {};
}

std::string UiRenderError::debug_text() const {
    switch (kind) {
    case Kind::InvalidFont: return "InvalidFont";
    case Kind::GlyphAtlasFull: return "GlyphAtlasFull";
    case Kind::GlyphTooLarge: return fmt::format("GlyphTooLarge {{ width: {}, height: {} }}", width, height);
    case Kind::TooManyInstances: return "TooManyInstances";
    case Kind::TextureNotRegistered: return fmt::format("TextureNotRegistered({})", ui_gpu::debug_text(texture));
    }
    return {};
}

std::string debug_text(ui::TextureId texture) { return fmt::format("TextureId({})", texture.value); }

} // namespace corvane::ui_gpu
