#pragma once

#include "corvane_document/types/material_3d.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_three_d/three_d_frame.hpp"

namespace corvane::three_d {

/// What every vertex of one surface carries besides its position, normal, uv and tangent.
struct SurfaceAttributes {
    glm::vec4 color{1.0f};
    glm::vec4 material{0.0f};
    glm::vec4 emissive{0.0f};
    glm::vec4 optical{0.0f};
    glm::vec4 texture_flags{0.0f};
    glm::vec4 fresnel_color{0.0f};
    glm::vec4 stylized{0.0f};
    glm::vec4 advanced{0.0f};
    glm::vec4 absorption{0.0f};
    glm::vec4 subsurface_color{0.0f};
    float clearcoat = 0;
    float clearcoat_roughness = 0;
    /// 1 for a surface drawn only as a black holdout of its alpha.
    float shadow_only = 0;
};

/// The wraps of the material's five textures, in the order of `MaterialWrapping`.
MaterialWrapping material_wrapping(const document::Material3d& material);
/// The wraps as the surface shader reads them from `texture_flags.w`: four bits a texture, in the order of
/// `MaterialWrapping` from the lowest, each the wrap across u in the lower two and along v in the upper two
/// (0 repeat, 1 mirrored repeat, 2 clamp to edge).
float wrapping_code(const MaterialWrapping& wrapping);

/// A lit surface of `color` (straight, sRGB) at placement opacity `opacity`.
SurfaceAttributes surface_attributes(const document::Material3d& material, const document::Color& color, float opacity);
/// The quad that shows a flat text's surface texture; its colour comes from the texture.
SurfaceAttributes text_quad_attributes(const document::Material3d& material, float opacity);
SurfaceAttributes glow_quad_attributes(const document::Material3d& material, const document::Color& glow_color,
                                       float radius, float intensity, float opacity);
/// A dark decal that a flat text casts onto a plane.
SurfaceAttributes projected_shadow_attributes();

/// A vertex with the attributes and `shadow` (−1, 0, clearcoat, clearcoat roughness).
VertexInput make_vertex(const SurfaceAttributes& attributes, glm::vec3 position, glm::vec3 normal);

/// How much of a light a surface holds back: its alpha, less the share that glass lets through. The shadow shader
/// computes the same from the same vertex members.
float cast_opacity(const VertexInput& vertex);

} // namespace corvane::three_d
