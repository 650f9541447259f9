#include "corvane_path_tracer/surface_textures.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_three_d/texture_images.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::path_tracer {
namespace {

using document::TextureImageFormat;
using three_d::image_format;
using three_d::invalid_texture;

/// The texel column of `x` texels across, repeating. Far from the map the division rounds, so the result is clamped.
std::uint32_t repeated(double x, std::uint32_t size) {
    const double wrapped = x - std::floor(x / size) * size;
    return std::min(saturating_cast<std::uint32_t>(wrapped), size - 1);
}

std::uint32_t clamped(double y, std::uint32_t size) { return std::min(saturating_cast<std::uint32_t>(y), size - 1); }

} // namespace

glm::vec4 sample_texture(const PathTexture& texture, glm::vec2 uv) {
    if (texture.width == 0 || texture.height == 0) return glm::vec4{1.0f};
    const double u = std::isfinite(uv.x) ? uv.x : 0.0;
    const double v = std::isfinite(uv.y) ? uv.y : 0.0;
    const double x = u * texture.width - 0.5, y = v * texture.height - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const auto fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    const std::uint32_t columns[2] = {repeated(x0, texture.width), repeated(x0 + 1, texture.width)};
    const std::uint32_t rows[2] = {clamped(y0, texture.height), clamped(y0 + 1, texture.height)};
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
PathSurfaceTable::texture(const std::optional<three_d::Texture3dID>& id) {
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
    PathSurface surface;
    surface.base_color = CORVANE_TRY(texture(textures.base_color));
    surface.metallic_roughness = CORVANE_TRY(texture(textures.metallic_roughness));
    surface.normal = CORVANE_TRY(texture(textures.normal));
    surface.emissive = CORVANE_TRY(texture(textures.emissive));
    surface.occlusion = CORVANE_TRY(texture(textures.occlusion));
    surface.normal_scale = textures.normal_scale;
    surface.occlusion_strength = textures.occlusion_strength;
    keys_.push_back(textures);
    surfaces_.push_back(std::move(surface));
    return static_cast<std::uint32_t>(surfaces_.size() - 1);
}

} // namespace corvane::path_tracer
