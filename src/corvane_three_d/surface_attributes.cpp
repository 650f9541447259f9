#include "corvane_three_d/surface_attributes.hpp"
#include "corvane_base/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::three_d {
namespace {

using document::Color;
using document::Material3d;
using document::ShadingModel3d;

constexpr float projected_shadow_alpha = 0.42f;

glm::vec4 rgba(const Color& color) { return {color.r, color.g, color.b, color.a}; }

float texture_mask(const Material3d& material) {
    int mask = 0;
    if (material.base_color_texture) mask |= 1;
    if (material.metallic_roughness_texture) mask |= 2;
    if (material.normal_texture) mask |= 4;
    if (material.emissive_texture) mask |= 8;
    if (material.occlusion_texture) mask |= 16;
    return static_cast<float>(mask);
}

// The shader numbers physical first.
float shading_model_code(ShadingModel3d model) {
    switch (model) {
    case ShadingModel3d::Lambert: return 1;
    case ShadingModel3d::Phong: return 2;
    case ShadingModel3d::Physical: return 0;
    case ShadingModel3d::Toon: return 3;
    }
    return 0;
}

float lit_flag(const Material3d& material) { return material.lighting_enabled ? 1.0f : 0.0f; }

int wrap_code(document::TextureWrap3d wrap) {
    switch (wrap) {
    case document::TextureWrap3d::Repeat: return 0;
    case document::TextureWrap3d::MirroredRepeat: return 1;
    case document::TextureWrap3d::ClampToEdge: return 2;
    }
    return 0;
}

} // namespace

MaterialWrapping material_wrapping(const Material3d& m) {
    return {m.base_color_wrapping, m.metallic_roughness_wrapping, m.normal_wrapping, m.emissive_wrapping,
            m.occlusion_wrapping};
}

float wrapping_code(const MaterialWrapping& wrapping) {
    constexpr int bits_per_texture = 4;
    int code = 0;
    for (std::size_t slot = 0; slot < wrapping.size(); ++slot)
        code |= (wrap_code(wrapping[slot].u) | wrap_code(wrapping[slot].v) << 2) << (bits_per_texture * slot);
    // Twenty bits: exact in a float.
    return static_cast<float>(code);
}

SurfaceAttributes surface_attributes(const Material3d& m, const Color& color, float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    SurfaceAttributes a;
    a.color = {color.r, color.g, color.b, color.a * o};
    a.material = {m.metallic, m.roughness, lit_flag(m), 0};
    a.emissive = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive_strength};
    a.optical = {m.reflectivity, m.transmission, m.index_of_refraction, m.thickness};
    a.texture_flags = {texture_mask(m), m.normal_scale, m.occlusion_strength, wrapping_code(material_wrapping(m))};
    a.fresnel_color = rgba(m.fresnel_color);
    a.stylized = {m.fresnel_strength, m.matcap_texture ? m.matcap_strength : 0.0f,
                  to_radians(m.matcap_rotation_degrees), shading_model_code(m.shading_model)};
    a.advanced = {m.subsurface, m.iridescence, m.iridescence_thickness, m.dispersion};
    a.absorption = {m.attenuation_color.r, m.attenuation_color.g, m.attenuation_color.b, m.attenuation_distance};
    a.subsurface_color = rgba(m.subsurface_color);
    a.clearcoat = m.clearcoat;
    a.clearcoat_roughness = m.clearcoat_roughness;
    return a;
}

SurfaceAttributes text_quad_attributes(const Material3d& m, float opacity) {
    SurfaceAttributes a = surface_attributes(m, document::opaque_white, opacity);
    a.material.w = 1;
    return a;
}

SurfaceAttributes glow_quad_attributes(const Material3d& m, const Color& glow_color, float radius, float intensity,
                                       float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    SurfaceAttributes a;
    a.color = {glow_color.r, glow_color.g, glow_color.b, glow_color.a * o};
    a.material = {radius, intensity, 0, 2};
    a.emissive = {0, 0, 0, m.emissive_strength};
    a.absorption = glm::vec4{1.0f};
    return a;
}

SurfaceAttributes projected_shadow_attributes() {
    SurfaceAttributes a;
    a.color = {0, 0, 0, projected_shadow_alpha};
    a.material = {0, 1, 0, 1};
    a.absorption = glm::vec4{1.0f};
    a.shadow_only = 1;
    return a;
}

VertexInput make_vertex(const SurfaceAttributes& a, glm::vec3 position, glm::vec3 normal) {
    VertexInput v;
    v.position = position;
    v.normal = normal;
    v.color = a.color;
    v.material = a.material;
    v.emissive = a.emissive;
    v.uv = {0, 0};
    v.shadow = {-1, a.shadow_only, a.clearcoat, a.clearcoat_roughness};
    v.optical = a.optical;
    v.tangent = {1, 0, 0, 1};
    v.texture_flags = a.texture_flags;
    v.fresnel_color = a.fresnel_color;
    v.stylized = a.stylized;
    v.advanced = a.advanced;
    v.absorption = a.absorption;
    v.subsurface_color = a.subsurface_color;
    return v;
}

float cast_opacity(const VertexInput& v) {
    const auto model = static_cast<int>(std::lround(v.stylized.w));
    // Lambert, Phong and toon surfaces are never metallic.
    const float metallic = model == 0 ? std::clamp(v.material.x, 0.0f, 1.0f) : 0.0f;
    const float transmission = std::clamp(v.optical.y, 0.0f, 1.0f) * (1 - metallic);
    return std::clamp(v.color.a, 0.0f, 1.0f) * (1 - transmission);
}

} // namespace corvane::three_d
