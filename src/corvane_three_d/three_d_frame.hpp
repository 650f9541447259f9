#pragma once

#include "corvane_document/media/texture_asset.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/material_3d.hpp"
#include "corvane_document/types/render_settings_3d.hpp"
#include "corvane_renderer/three_d_stage.hpp"
#include "corvane_vector/scene.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What the 3D passes draw of one frame, built on the processor. The records that reach GPU buffers are plain
// little-endian floats (or u32 where said) in 16-byte vectors, copied byte for byte; their layouts are checked below.

namespace corvane::three_d {

using Texture3dID = document::ContentID;

/// One vertex of the single vertex buffer, in world space (+y down, as on the canvas). Colours are sRGB-encoded.
struct VertexInput {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    /// rgb and alpha; in glow mode the glow colour and a glow multiplier.
    glm::vec4 color{1.0f};
    /// Metallic, roughness, lit flag, surface mode (0 plain, 1 text surface, 2 glow). Glow: radius, strength, 0, 2.
    glm::vec4 material{0.0f};
    /// rgb emissive colour, w emission strength.
    glm::vec4 emissive{0.0f};
    glm::vec2 uv{0.0f};
    /// Own shadow caster index (negative: none), shadow-only flag, clearcoat, clearcoat roughness.
    glm::vec4 shadow{-1.0f, 0.0f, 0.0f, 0.0f};
    /// Reflectivity, transmission, index of refraction, thickness.
    glm::vec4 optical{0.0f};
    /// xyz tangent, w bitangent sign.
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};
    /// Texture bit mask (base colour 1, metallic-roughness 2, normal 4, emissive 8, occlusion 16), normal scale,
    /// occlusion strength, 0.
    glm::vec4 texture_flags{0.0f};
    glm::vec4 fresnel_color{0.0f};
    /// Rim strength, matcap strength, matcap rotation (radians), shading model (0 physical, 1 Lambert, 2 Phong, 3
    /// toon).
    glm::vec4 stylized{0.0f};
    /// Subsurface, iridescence, iridescence thickness, dispersion.
    glm::vec4 advanced{0.0f};
    /// rgb attenuation colour, w attenuation distance.
    glm::vec4 absorption{0.0f};
    glm::vec4 subsurface_color{0.0f};
};

/// Shader light kinds.
enum class LightKind : int { Ambient = 0, Point = 1, Spot = 2, Directional = 3, Emissive = 4, Area = 5 };

/// `shadow.x` of a light: a first shadow-map layer (0 or more), or one of these.
inline constexpr float traced_shadow = -1.0f;
inline constexpr float no_shadow = -2.0f;

struct Light {
    /// Shader kind, enabled flag, intensity, range.
    glm::vec4 kind_enabled_intensity_range{0.0f};
    /// rgb (sRGB) and shadow softness in texels.
    glm::vec4 color{0.0f};
    /// xyz and the outer cone angle in degrees.
    glm::vec4 position{0.0f};
    /// The direction the light travels (or an area light's face normal) and the inner cone angle in degrees.
    glm::vec4 direction_angles{0.0f};
    /// First shadow-map layer or `traced_shadow` or `no_shadow`, resolution, depth bias, normal bias.
    glm::vec4 shadow{no_shadow, 0.0f, 0.0f, 0.0f};
    /// Width and height of an area light, 0, 0.
    glm::vec4 area{0.0f};
};

/// Whether the studio gives way to the lights: once any light that the author placed is on. The lights that glowing
/// surfaces make do not count, or one glowing label would darken every other surface that the studio lights.
bool dims_studio(const Light& light);

/// World space to the clip space of one shadow-map layer: u = x·0.5 + 0.5, v = 1 − (y·0.5 + 0.5), depth z in 0..1.
struct ShadowMatrix {
    glm::mat4 columns{1.0f};
};

/// A bounding sphere around one entity's ray-traced shadow triangles.
struct ShadowCaster {
    glm::vec4 center_radius{0.0f};
    /// First shadow triangle, triangle count, 0, 0.
    glm::uvec4 triangle_range{0u};
};

/// Corners as world position and opacity.
struct ShadowTriangle {
    glm::vec4 a{0.0f};
    glm::vec4 b{0.0f};
    glm::vec4 c{0.0f};
};

inline constexpr std::size_t max_lights = 64;
inline constexpr std::size_t max_shadow_casters = 128;
inline constexpr std::size_t max_shadow_triangles = 8192;
/// How far from its bounding sphere a caster darkens a surface by contact shading.
inline constexpr float contact_shading_reach = 80.0f;
/// The most cells along one axis of the contact grid.
inline constexpr std::uint32_t max_contact_cells_per_axis = 12;
inline constexpr std::size_t max_contact_cells =
    std::size_t{max_contact_cells_per_axis} * max_contact_cells_per_axis * max_contact_cells_per_axis;

/// The shadow casters binned into a grid of boxes over their reach, so that a surface reads only the casters whose
/// reach holds its box. Nothing outside the grid is within any caster's reach. In the buffer, this header is
/// followed by `data`: (first, count) of each cell, x fastest, then the caster indices the cells name.
struct ContactGrid {
    glm::vec4 origin{0.0f};
    glm::vec4 cell_size{1.0f};
    /// Cells along x, y and z; none while no caster is registered.
    glm::uvec4 cells{0u};
    std::vector<std::uint32_t> data;
};
inline constexpr std::size_t contact_grid_header_bytes = 48;
/// The most u32 that follow the header: each cell's range, and each caster named by every cell.
inline constexpr std::size_t max_contact_grid_data = max_contact_cells * (2 + max_shadow_casters);
inline constexpr std::size_t shadow_map_layers = 12;
/// Anything at or below this is no length at all.
inline constexpr float degenerate_length = 1.1920929e-7f;

/// How the material textures of a batch are read beyond 0..1: base colour, metallic-roughness, normal, emissive,
/// occlusion.
using MaterialWrapping = std::array<document::TextureWrapping3d, 5>;

/// What a batch samples; batches with equal keys share their textures' bind group.
struct TextureKey {
    /// Base colour, metallic-roughness, normal, emissive, occlusion, matcap, environment.
    std::array<std::optional<Texture3dID>, 7> slots;
    /// The samplers of the first five slots.
    MaterialWrapping wrapping;
    bool uses_text_surface = false;
    /// Only set when `uses_text_surface` is.
    std::optional<document::EntityID> surface_entity;
    bool operator==(const TextureKey&) const = default;
};

struct TextureKeyHash {
    std::size_t operator()(const TextureKey& key) const;
};

/// One range of the index list drawn with one set of textures and one pipeline.
struct DrawBatch {
    std::optional<Texture3dID> base_color_texture;
    std::optional<Texture3dID> metallic_roughness_texture;
    std::optional<Texture3dID> normal_texture;
    std::optional<Texture3dID> emissive_texture;
    std::optional<Texture3dID> occlusion_texture;
    std::optional<Texture3dID> matcap_texture;
    std::optional<Texture3dID> environment_texture;
    MaterialWrapping wrapping;
    std::uint32_t first_index = 0;
    /// A multiple of 3.
    std::uint32_t index_count = 0;
    /// Above `degenerate_length` the batch is transmissive and drawn far to near after the opaque ones.
    float transmission = 0;
    bool uses_text_surface = false;
    /// Meaningful only when `uses_text_surface` is set.
    document::EntityID surface_entity;
    /// A text glow quad, drawn additively.
    bool glow = false;
    /// False: the triangles that turn away from the camera are culled.
    bool double_sided = true;

    bool is_transmissive() const { return transmission > degenerate_length; }
    TextureKey texture_key() const;
};

/// A 3D text drawn flat, in its box's own coordinates, to be rasterised into a texture of `width` × `height`.
struct TextSurface {
    vector::Scene scene;
    document::EntityID entity;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};

/// A copy of the project's 3D camera.
struct FrameCamera {
    glm::vec3 position{0.0f, 0.0f, 1000.0f};
    glm::vec3 target{0.0f};
    float field_of_view_degrees = 45; ///< Vertical.
    float near = 0.1f;
    float far = 100000;
    bool enabled = false;
};

/// Something the frame builder could not do as asked. Kind 3: a 3D text whose bevel had to be dropped, with the
/// requested bevel width as `value`.
struct FrameNotice {
    std::uint8_t kind = 0;
    float value = 0;
    document::EntityID entity;
    bool operator==(const FrameNotice&) const = default;
};
inline constexpr std::uint8_t dropped_bevel_notice = 3;

/// The whole CPU-side description of one frame's 3D part. Rebuilt for every prepared frame.
class ThreeDFrame final : public renderer::ThreeDFrame {
public:
    document::RenderSettings3d render_settings;
    std::vector<VertexInput> vertices;
    /// Three per triangle, into `vertices`. Seen from the side its normal faces, every generated triangle runs
    /// counter-clockwise on screen (y down), the GPU's front faces: in world space (b − a) × (c − a) points into
    /// its surface. Imported meshes keep the winding they came with.
    std::vector<std::uint32_t> indices;
    /// At most `max_lights`: the emissive lights in paint order, then the authored ones.
    std::vector<Light> lights;
    std::vector<ShadowCaster> shadow_casters;
    std::vector<ShadowTriangle> shadow_triangles;
    ContactGrid contact_grid;
    /// In paint order, then the projected text shadows.
    std::vector<DrawBatch> draw_batches;
    /// One per 3D text, in paint order.
    std::vector<TextSurface> text_surfaces;
    /// The project's textures; their bytes are shared, not copied.
    std::vector<document::WireTexture> textures;
    /// One per shadow-map layer in use, in layer order.
    std::vector<ShadowMatrix> shadow_matrices;
    /// One per layer: the owning light's shadow map resolution.
    std::vector<std::uint32_t> shadow_layer_resolutions;
    FrameCamera camera;
    /// The project frame's extent, at least 1 on each axis.
    glm::vec2 frame_size{1.0f};
    /// Never 0; equal generations mean the same frame.
    std::uint64_t generation = 0;
    std::vector<FrameNotice> notices;

    /// False without indices: then the 3D passes have nothing to draw.
    bool has_draw_data() const override { return !indices.empty(); }
};

static_assert(sizeof(VertexInput) == 224);
static_assert(offsetof(VertexInput, normal) == 12 && offsetof(VertexInput, color) == 24 &&
              offsetof(VertexInput, material) == 40 && offsetof(VertexInput, emissive) == 56 &&
              offsetof(VertexInput, uv) == 72 && offsetof(VertexInput, shadow) == 80 &&
              offsetof(VertexInput, optical) == 96 && offsetof(VertexInput, tangent) == 112 &&
              offsetof(VertexInput, texture_flags) == 128 && offsetof(VertexInput, fresnel_color) == 144 &&
              offsetof(VertexInput, stylized) == 160 && offsetof(VertexInput, advanced) == 176 &&
              offsetof(VertexInput, absorption) == 192 && offsetof(VertexInput, subsurface_color) == 208);
static_assert(sizeof(Light) == 96 && sizeof(ShadowMatrix) == 64 && sizeof(ShadowCaster) == 32 &&
              sizeof(ShadowTriangle) == 48);

} // namespace corvane::three_d
