#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/error_3d.hpp"
#include "corvane_document/types/values.hpp"

#include <cstdint>
#include <optional>

namespace corvane::document {

enum class ShadingModel3d : std::uint8_t { Lambert, Phong, Physical, Toon };
inline constexpr auto shading_model_3d_words = word_table<ShadingModel3d>({
    {ShadingModel3d::Lambert, "lambert"},
    {ShadingModel3d::Phong, "phong"},
    {ShadingModel3d::Physical, "physical"},
    {ShadingModel3d::Toon, "toon"},
});

/// How a texture is read where its coordinates leave 0..1 along one axis.
enum class TextureWrap3d : std::uint8_t { Repeat, MirroredRepeat, ClampToEdge };
inline constexpr auto texture_wrap_3d_words = word_table<TextureWrap3d>({
    {TextureWrap3d::Repeat, "repeat"},
    {TextureWrap3d::MirroredRepeat, "mirrored_repeat"},
    {TextureWrap3d::ClampToEdge, "clamp_to_edge"},
});

/// A texture's wrap across u and along v. Unless a model's sampler says otherwise, a texture repeats across u, so
/// that a surface wrapped around closes, and is clamped along v.
struct TextureWrapping3d {
    TextureWrap3d u = TextureWrap3d::Repeat;
    TextureWrap3d v = TextureWrap3d::ClampToEdge;
    bool operator==(const TextureWrapping3d&) const = default;
};

/// A surface without its base colour, which comes from the entity's fill or from the mesh primitive.
struct Material3d {
    bool lighting_enabled = true;
    ShadingModel3d shading_model = ShadingModel3d::Physical;
    float metallic = 0;
    float roughness = 0.55f;
    float clearcoat = 0;
    float clearcoat_roughness = 0.15f;
    float reflectivity = 0.5f;
    float transmission = 0;
    float index_of_refraction = 1.5f;
    float thickness = 0.5f;
    Color attenuation_color = opaque_white;
    float attenuation_distance = 1000;
    float dispersion = 0;
    float subsurface = 0;
    Color subsurface_color = opaque_white;
    float iridescence = 0;
    float iridescence_thickness = 400;
    std::optional<ContentID> base_color_texture;
    std::optional<ContentID> metallic_roughness_texture;
    std::optional<ContentID> normal_texture;
    std::optional<ContentID> emissive_texture;
    std::optional<ContentID> occlusion_texture;
    /// How each of the five textures above is read beyond 0..1.
    TextureWrapping3d base_color_wrapping;
    TextureWrapping3d metallic_roughness_wrapping;
    TextureWrapping3d normal_wrapping;
    TextureWrapping3d emissive_wrapping;
    TextureWrapping3d occlusion_wrapping;
    float normal_scale = 1;
    float occlusion_strength = 1;
    Color emissive = transparent_black;
    float emissive_strength = 0;
    float glow_radius = 0;
    float glow_intensity = 1;
    Color fresnel_color = opaque_white;
    float fresnel_strength = 0;
    std::optional<ContentID> matcap_texture;
    float matcap_strength = 0;
    float matcap_rotation_degrees = 0;
    /// False: the faces that turn away from the camera are not drawn, as glTF's single-sided materials ask.
    bool double_sided = true;
    bool operator==(const Material3d&) const = default;
};

/// Checks the numbers only; whether the textures exist is the project's concern.
Result<void, Project3dError> validate_material_3d(const Material3d& material);

} // namespace corvane::document
