#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/media/texture_asset.hpp"
#include "corvane_document/types/material_3d.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d/path_traced_triangles.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The material textures that traced surfaces sample at their hits: decoded once a frame, read by every ray.

namespace corvane::path_tracer {

/// Straight-alpha RGBA8 rows from the top, as the raster path uploads the first level of a material texture.
struct PathTexture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Bilinear between texel centres, each axis wrapped as `wrapping` says, as the raster samplers read materials.
/// Channels 0 to 1 as stored: colours stay sRGB-encoded. A coordinate that is not finite reads as 0.
glm::vec4 sample_texture(const PathTexture& texture, glm::vec2 uv, document::TextureWrapping3d wrapping = {});

/// A texture of a traced surface and the wrap its material reads it by; empty where the slot samples nothing.
struct PathSurfaceTexture {
    std::shared_ptr<const PathTexture> texture;
    document::TextureWrapping3d wrapping;

    explicit operator bool() const { return texture != nullptr; }
    glm::vec4 at(glm::vec2 uv) const { return sample_texture(*texture, uv, wrapping); }
};

/// The textures one set of traced triangles samples.
struct PathSurface {
    PathSurfaceTexture base_color;
    PathSurfaceTexture metallic_roughness;
    PathSurfaceTexture normal;
    PathSurfaceTexture emissive;
    PathSurfaceTexture occlusion;
    float normal_scale = 1;
    float occlusion_strength = 1;
};

/// Gives each distinct set of triangle textures one surface, decoding each texture once. Surface 0 samples nothing.
class PathSurfaceTable {
public:
    explicit PathSurfaceTable(std::span<const document::WireTexture> textures);
    /// The index of the surface of `textures`; `Rendering` "invalid 3D texture …" when one cannot be decoded, as in
    /// the raster path.
    Result<std::uint32_t, renderer::RenderError> surface_of(const three_d::PathTracedTextures& textures);
    std::vector<PathSurface> take() { return std::move(surfaces_); }

private:
    Result<std::shared_ptr<const PathTexture>, renderer::RenderError>
    decoded(const std::optional<three_d::Texture3dID>& id);

    std::span<const document::WireTexture> sources_;
    std::vector<std::pair<three_d::Texture3dID, std::shared_ptr<const PathTexture>>> decoded_;
    std::vector<three_d::PathTracedTextures> keys_;
    std::vector<PathSurface> surfaces_{1};
};

} // namespace corvane::path_tracer
