#pragma once

#include "corvane_gpu/device.hpp"
#include "corvane_three_d/three_d_frame.hpp"
#include "corvane_three_d_gpu/surface_features.hpp"
#include "corvane_three_d_gpu/uniform_records.hpp"

#include <array>
#include <map>
#include <unordered_map>

namespace corvane::three_d_gpu {

/// The previous frame of one target size, for temporal accumulation.
struct TemporalHistory {
    gpu::Texture color;
    gpu::Texture current;
    gpu::Texture surface;
    gpu::Texture depth;
    gpu::BindGroup composite_group;
    gpu::BindGroup present_group;
    bool valid = false;
    glm::uvec2 origin{0};
    glm::uvec2 raster{0};
    bool has_previous_camera = false;
    FrameUniform previous;
};

/// Everything that depends on the size of a guarded target.
struct ThreeDTargetSet {
    gpu::Texture depth;
    gpu::Texture post_depth;
    gpu::Texture hdr;
    gpu::Texture scene_color;
    gpu::Texture msaa_hdr;
    gpu::Texture msaa_surface;
    gpu::Texture surface;
    gpu::Texture bloom_a;
    gpu::Texture bloom_b;
    gpu::BindGroup bloom_extract_group;
    gpu::BindGroup bloom_horizontal_group;
    gpu::BindGroup bloom_vertical_group;
    gpu::BindGroup composite_group;
    gpu::BindGroup scene_group;
    std::optional<TemporalHistory> history;
};

/// A 3D text's flat picture.
struct TextSurfaceEntry {
    gpu::Texture texture;
    gpu::TextureView view;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t generation = 0;
};

/// An uploaded 3D texture; for an environment the data view is the colour one again.
struct TextureEntry {
    gpu::TextureView color;
    gpu::TextureView data;
    gpu::TextureView irradiance;
};

/// The composite stage is compiled once for each set of effects in use, so that the others cost nothing.
using CompositeVariant = std::uint32_t;

/// The five pipelines of the surface shader. Each is compiled once for each set of surface features in use.
enum class SurfacePipeline { plain, reflection_material, transmission, glow, glow_surface };

/// The 3D renderer's long-lived GPU objects and caches. For the thread that owns the frame renderer.
struct ThreeDGpuState {
    gpu::Device device;

    gpu::Buffer frame_uniform;
    gpu::Buffer bloom_extract_uniform;
    gpu::Buffer bloom_horizontal_uniform;
    gpu::Buffer bloom_vertical_uniform;
    gpu::Buffer composite_uniform;
    gpu::Buffer lights;
    gpu::Buffer shadow_casters;
    gpu::Buffer contact_grid;
    gpu::Buffer shadow_triangles;
    gpu::Buffer shadow_matrices;
    gpu::Buffer vertices;
    gpu::Buffer indices;
    std::size_t vertex_capacity = 4096;
    std::size_t index_capacity = 8192;
    /// The generation of the frame whose data the buffers hold; 0 before the first.
    std::uint64_t uploaded_generation = 0;
    /// The generation whose shadow maps the layers hold: they are drawn once per frame, not once per region.
    std::uint64_t shadow_generation = 0;

    gpu::Texture shadow_map_array;
    gpu::Texture shadow_opacity_array;
    gpu::Texture default_texture;
    gpu::TextureView shadow_map_array_view;
    gpu::TextureView shadow_opacity_array_view;
    std::vector<gpu::TextureView> shadow_map_layers;
    std::vector<gpu::TextureView> shadow_opacity_layers;
    gpu::TextureView default_view;

    gpu::Sampler shadow_sampler;
    gpu::Sampler text_sampler;
    gpu::Sampler post_sampler;
    /// The text sampler's filtering under each pair of wraps, by `material_sampler_index`.
    std::array<gpu::Sampler, 9> material_samplers;

    gpu::BindGroupLayout bind_group_layout;
    gpu::BindGroupLayout texture_bind_group_layout;
    gpu::BindGroupLayout scene_bind_group_layout;
    gpu::BindGroupLayout shadow_layout;
    gpu::BindGroupLayout post_bind_group_layout;
    gpu::BindGroup bind_group;
    gpu::BindGroup shadow_bind_group;

    std::map<std::pair<SurfacePipeline, SurfaceFeatures>, gpu::RenderPipeline> surface_pipelines;
    /// The features of the vertices of `uploaded_generation`.
    SurfaceFeatures vertex_features = 0;
    /// Draws every surface with the shader that handles all features, as a reference for the others.
    bool every_surface_feature = false;
    gpu::RenderPipeline post_depth_pipeline;
    gpu::RenderPipeline shadow_pipeline;
    gpu::RenderPipeline bloom_extract_pipeline;
    gpu::RenderPipeline bloom_blur_pipeline;
    gpu::RenderPipeline present_pipeline;
    std::map<CompositeVariant, gpu::RenderPipeline> composite_pipelines;

    std::map<std::pair<std::uint32_t, std::uint32_t>, ThreeDTargetSet> target_sets;
    std::unordered_map<three_d::TextureKey, gpu::BindGroup, three_d::TextureKeyHash> material_groups;
    std::unordered_map<document::EntityID, TextSurfaceEntry> text_surfaces;
    std::unordered_map<three_d::Texture3dID, TextureEntry> textures;
    gpu::TextureView integrated_brdf_view;
};

/// Builds every object above but the caches. Cannot fail: the device reports objects it could not make.
ThreeDGpuState create_three_d_gpu_resources(const gpu::Device& device);

struct MainPipelineOptions {
    std::string_view label;
    gpu::Blend blend = gpu::Blend::PremultipliedAlpha;
    bool depth_write = true;
    /// Depth runs from 1 at the near plane to 0 at the far one, so nearer is greater.
    gpu::Comparison depth_compare = gpu::Comparison::Greater;
    gpu::CullMode cull = gpu::CullMode::SetByPass;
    bool with_surface_target = false;
    SurfaceFeatures features = surface_feature::all;
};

/// The common builder of the five pipelines of the surface shader.
gpu::RenderPipeline create_three_d_pipeline(const ThreeDGpuState& state, const MainPipelineOptions& options);

/// Compiled on first use for each set of features; the pipeline's own pass decides the role bits.
const gpu::RenderPipeline& surface_pipeline(ThreeDGpuState& state, SurfacePipeline pipeline, SurfaceFeatures features);

/// Compiled on first use for each set of effects.
const gpu::RenderPipeline& composite_pipeline(ThreeDGpuState& state, CompositeVariant variant);

/// The material sampler that reads a texture as `wrapping` says.
const gpu::Sampler& material_sampler(const ThreeDGpuState& state, document::TextureWrapping3d wrapping);

} // namespace corvane::three_d_gpu
