#pragma once

#include "corvane_document/media/texture_asset.hpp"
#include "corvane_image/image.hpp"
#include "corvane_renderer/render_error.hpp"

#include <string_view>

// What the raster path and the path tracer share in decoding a frame's 3D textures.

namespace corvane::three_d {

/// The codec that decodes a texture of this format.
image::Format image_format(document::TextureImageFormat format);

/// `Rendering` "invalid 3D texture <the id in 16 hexadecimal digits>: <reason>": a texture that cannot be decoded
/// fails its frame.
renderer::RenderError invalid_texture(document::ContentID id, std::string_view reason);

} // namespace corvane::three_d
