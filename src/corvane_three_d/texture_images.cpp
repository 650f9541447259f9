#include "corvane_three_d/texture_images.hpp"

#include <fmt/format.h>

namespace corvane::three_d {

using document::TextureImageFormat;

image::Format image_format(TextureImageFormat format) {
    switch (format) {
    case TextureImageFormat::Png: return image::Format::Png;
    case TextureImageFormat::Jpeg: return image::Format::Jpeg;
    case TextureImageFormat::WebP: return image::Format::WebP;
    case TextureImageFormat::RadianceHdr: return image::Format::RadianceHdr;
    }
    return image::Format::Png;
}

renderer::RenderError invalid_texture(document::ContentID id, std::string_view reason) {
    return renderer::render_errors::Rendering{fmt::format("invalid 3D texture {:016x}: {}", id, reason)};
}

} // namespace corvane::three_d
