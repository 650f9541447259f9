#include "corvane_path_tracer/surface_textures.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_three_d/texture_images.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::path_tracer {
namespace {

using document::TextureImageFormat;
using document::TextureWrap3d;
using three_d::image_format;
using three_d::invalid_texture;

/// The texel of `x` texels along an axis of `size` texels, read as `wrap` says. Far from the map the division
/// rounds, so the result is clamped.
std::uint32_t wrapped(double x, std::uint32_t size, TextureWrap3d wrap) {
    if (wrap == TextureWrap3d::ClampToEdge) return std::min(saturating_cast<std::uint32_t>(x), size - 1);
    const std::uint64_t period = wrap == TextureWrap3d::MirroredRepeat ? 2 * std::uint64_t{size} : size;
    const double periods = std::floor(x / static_cast<double>(period));
    const std::uint64_t within =
        std::min(saturating_cast<std::uint64_t>(x - periods * static_cast<double>(period)), period - 1);
    // The second half of a mirrored period runs back from the last texel.
    return static_cast<std::uint32_t>(within < size ? within : period - 1 - within);
}

} // namespace

glm::vec4 sample_texture(const PathTexture& texture, glm::vec2 uv, document::TextureWrapping3d wrapping) {
    if (texture.width == 0 || texture.height == 0) return glm::vec4{1.0f};
    const double u = std::isfinite(uv.x) ? uv.x : 0.0;
    const double v = std::isfinite(uv.y) ? uv.y : 0.0;
    const double x = u * texture.width - 0.5, y = v * texture.height - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const auto fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    const std::uint32_t columns[2] = {wrapped(x0, texture.width, wrapping.u),
                                      wrapped(x0 + 1, texture.width, wrapping.u)};
    const std::uint32_t rows[2] = {wrapped(y0, texture.height, wrapping.v),
                                   wrapped(y0 + 1, texture.height, wrapping.v)};
    const auto texel = [&](std::uint32_t column, std::uint32_t row) {
        const std::uint8_t* p = texture.pixels.data() + (std::size_t{row} * texture.width + column) * 4;
        return glm::vec4{p[0], p[1], p[2], p[3]};
    };
    const glm::vec4 top = glm::mix(texel(columns[0], rows[0]), texel(columns[1], rows[0]), fx);
    const glm::vec4 bottom = glm::mix(texel(columns[0], rows[1]), texel(columns[1], rows[1]), fx);
    return glm::mix(top, bottom, fy) / 255.0f;
}

PathSurfaceTable::PathSurfaceTable(std::span<const document::WireTexture> textures) : sources_(textures) {
    keys_.emplace_back();
}

Result<std::shared_ptr<const PathTexture>, renderer::RenderError>
PathSurfaceTable::decoded(const std::optional<three_d::Texture3dID>& id) {
    if (!id) return nullptr;
    for (const auto& [decoded_id, decoded] : decoded_)
        if (decoded_id == *id) return decoded;
    const auto source = std::ranges::find(sources_, *id, &document::WireTexture::id);
    // An environment image in a material slot lights the raster path's surface in its own way; here it is not drawn.
    if (source == sources_.end() || source->format == TextureImageFormat::RadianceHdr) return nullptr;
    auto image = image::decode_rgba(source->bytes.span(), image_format(source->format));
    if (!image) return fail(invalid_texture(*id, image.error()));
    auto texture =
        std::make_shared<PathTexture>(PathTexture{image->size.width, image->size.height, std::move(image->pixels)});
    decoded_.emplace_back(*id, texture);
    return texture;
}

Result<std::uint32_t, renderer::RenderError> PathSurfaceTable::surface_of(const three_d::PathTracedTextures& textures) {
    if (!textures.any()) return 0;
    // Triangles come entity by entity, so the last surface is the likeliest.
    for (std::size_t i = keys_.size(); i-- > 1;)
        if (keys_[i] == textures) return static_cast<std::uint32_t>(i);
    const auto& [base_color, metallic_roughness, normal, emissive, occlusion] = textures.wrapping;
    PathSurface surface;
    surface.base_color = {CORVANE_TRY(decoded(textures.base_color)), base_color};
    surface.metallic_roughness = {CORVANE_TRY(decoded(textures.metallic_roughness)), metallic_roughness};
    surface.normal = {CORVANE_TRY(decoded(textures.normal)), normal};
    surface.emissive = {CORVANE_TRY(decoded(textures.emissive)), emissive};
    surface.occlusion = {CORVANE_TRY(decoded(textures.occlusion)), occlusion};
    surface.normal_scale = textures.normal_scale;
    surface.occlusion_strength = textures.occlusion_strength;
    keys_.push_back(textures);
    surfaces_.push_back(std::move(surface));
    return static_cast<std::uint32_t>(surfaces_.size() - 1);
}

} // namespace corvane::path_tracer
