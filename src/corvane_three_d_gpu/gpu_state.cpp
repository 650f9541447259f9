#include "corvane_three_d_gpu/gpu_state.hpp"

#include "corvane_three_d_gpu/shaders.hpp"

namespace corvane::three_d_gpu {
namespace {

using gpu::BindingType;

constexpr std::uint32_t vertex_stride = sizeof(three_d::VertexInput);
constexpr std::uint32_t shadow_map_size = 1024;
constexpr std::uint32_t msaa_samples = 4;

gpu::VertexLayout full_vertex_layout() {
    constexpr std::array<std::uint32_t, 15> components{3, 3, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    constexpr std::array<std::uint32_t, 15> offsets{0, 12, 24, 40, 56, 72, 80, 96, 112, 128, 144, 160, 176, 192, 208};
    gpu::VertexLayout layout{.stride = vertex_stride};
    for (std::uint32_t location = 0; location < components.size(); ++location) {
        layout.attributes.push_back({location, components[location], offsets[location]});
    }
    return layout;
}

gpu::Buffer buffer(const gpu::Device& device, std::string_view label, gpu::BufferUsage usage, std::size_t size) {
    return device.create_buffer({.label = label, .usage = usage, .size = size});
}

void create_buffers(ThreeDGpuState& state) {
    const gpu::Device& device = state.device;
    using enum gpu::BufferUsage;
    // The frame and post-process records are storage buffers, not uniform buffers: a software device specialises
    // a shader for the uniform values its branches and loops read, compiling it again each time they are bound,
    // and keeps every such copy for as long as the pipeline lives. That cost a few megabytes per drawn frame.
    state.frame_uniform = buffer(device, "corvane.3d.frame_uniform", Storage, sizeof(FrameUniform));
    state.bloom_extract_uniform =
        buffer(device, "corvane.3d.bloom_extract_uniform", Storage, sizeof(PostProcessUniform));
    state.bloom_horizontal_uniform =
        buffer(device, "corvane.3d.bloom_horizontal_uniform", Storage, sizeof(PostProcessUniform));
    state.bloom_vertical_uniform =
        buffer(device, "corvane.3d.bloom_vertical_uniform", Storage, sizeof(PostProcessUniform));
    state.composite_uniform = buffer(device, "corvane.3d.composite_uniform", Storage, sizeof(PostProcessUniform));
    state.lights = buffer(device, "corvane.3d.lights", Storage, three_d::max_lights * sizeof(three_d::Light));
    state.shadow_casters = buffer(device, "corvane.3d.shadow_casters", Storage,
                                  three_d::max_shadow_casters * sizeof(three_d::ShadowCaster));
    state.contact_grid =
        buffer(device, "corvane.3d.contact_grid", Storage,
               three_d::contact_grid_header_bytes + three_d::max_contact_grid_data * sizeof(std::uint32_t));
    state.shadow_triangles = buffer(device, "corvane.3d.shadow_triangles", Storage,
                                    three_d::max_shadow_triangles * sizeof(three_d::ShadowTriangle));
    state.shadow_matrices = buffer(device, "corvane.3d.shadow_matrices", Storage,
                                   three_d::shadow_map_layers * sizeof(three_d::ShadowMatrix));
    state.vertices = buffer(device, "corvane.3d.vertices", Vertex, state.vertex_capacity * vertex_stride);
    state.indices = buffer(device, "corvane.3d.indices", Index, state.index_capacity * sizeof(std::uint32_t));
}

void create_textures(ThreeDGpuState& state) {
    const gpu::Device& device = state.device;
    const auto layers = static_cast<std::uint32_t>(three_d::shadow_map_layers);
    state.shadow_map_array = device.create_texture({.label = "corvane.3d.shadow_map_array",
                                                    .size = {shadow_map_size, shadow_map_size},
                                                    .format = gpu::TextureFormat::Depth32Float,
                                                    .layers = layers});
    state.shadow_opacity_array = device.create_texture({.label = "corvane.3d.shadow_opacity_array",
                                                        .size = {shadow_map_size, shadow_map_size},
                                                        .format = gpu::TextureFormat::R8Unorm,
                                                        .layers = layers});
    state.default_texture = device.create_texture({.label = "corvane.3d.default_texture", .size = {1, 1}});
    state.shadow_map_array_view = state.shadow_map_array.view({.label = "corvane.3d.shadow_map_array_view"});
    state.shadow_opacity_array_view =
        state.shadow_opacity_array.view({.label = "corvane.3d.shadow_opacity_array_view"});
    for (std::uint32_t layer = 0; layer < layers; ++layer) {
        state.shadow_map_layers.push_back(
            state.shadow_map_array.view({.label = "corvane.3d.shadow_map_layer", .layer = layer}));
        state.shadow_opacity_layers.push_back(
            state.shadow_opacity_array.view({.label = "corvane.3d.shadow_opacity_layer", .layer = layer}));
    }
    state.default_view = state.default_texture.view();
}

constexpr std::array wraps{document::TextureWrap3d::Repeat, document::TextureWrap3d::MirroredRepeat,
                           document::TextureWrap3d::ClampToEdge};

std::size_t material_sampler_index(document::TextureWrapping3d wrapping) {
    return static_cast<std::size_t>(wrapping.u) * wraps.size() + static_cast<std::size_t>(wrapping.v);
}

gpu::AddressMode address_mode(document::TextureWrap3d wrap) {
    switch (wrap) {
    case document::TextureWrap3d::Repeat: return gpu::AddressMode::Repeat;
    case document::TextureWrap3d::MirroredRepeat: return gpu::AddressMode::MirroredRepeat;
    case document::TextureWrap3d::ClampToEdge: return gpu::AddressMode::ClampToEdge;
    }
    return gpu::AddressMode::ClampToEdge;
}

void create_samplers(ThreeDGpuState& state) {
    const gpu::Device& device = state.device;
    state.shadow_sampler =
        device.create_sampler({.label = "corvane.3d.shadow_sampler", .comparison = gpu::Comparison::LessOrEqual});
    const gpu::SamplerDescription surface{.label = "corvane.3d.text_sampler",
                                          .mip_filter = gpu::Filter::Linear,
                                          .address_u = gpu::AddressMode::Repeat,
                                          .anisotropy = 16};
    state.text_sampler = device.create_sampler(surface);
    // A model's textures each read as their own sampler says, along both axes.
    for (const document::TextureWrap3d u : wraps)
        for (const document::TextureWrap3d v : wraps) {
            gpu::SamplerDescription material = surface;
            material.label = "corvane.3d.material_sampler";
            material.address_u = address_mode(u);
            material.address_v = address_mode(v);
            state.material_samplers[material_sampler_index({u, v})] = device.create_sampler(material);
        }
    state.post_sampler = device.create_sampler({.label = "corvane.3d.post_sampler"});
}

void create_layouts(ThreeDGpuState& state) {
    const gpu::Device& device = state.device;
    using enum BindingType;
    state.bind_group_layout = device.create_bind_group_layout(
        "corvane.3d.bind_group_layout", {StorageBuffer, StorageBuffer, StorageBuffer, StorageBuffer, StorageBuffer,
                                         Texture, Sampler, Texture, StorageBuffer});
    // The surface's texture and sampler, the five material textures, the environment's two, the split-sum table,
    // the matcap, and the samplers of the five material textures.
    state.texture_bind_group_layout =
        device.create_bind_group_layout("corvane.3d.texture_bind_group_layout",
                                        {Texture, Sampler, Texture, Texture, Texture, Texture, Texture, Texture,
                                         Texture, Texture, Texture, Sampler, Sampler, Sampler, Sampler, Sampler});
    state.scene_bind_group_layout =
        device.create_bind_group_layout("corvane.3d.scene_bind_group_layout", {Texture, Sampler, Texture});
    state.shadow_layout = device.create_bind_group_layout("corvane.3d.shadow_layout", {StorageBuffer});
    state.post_bind_group_layout = device.create_bind_group_layout(
        "corvane.3d.post_bind_group_layout", {Texture, Texture, Sampler, StorageBuffer, Texture, Texture, Texture,
                                              Texture, Texture, StorageBuffer, StorageBuffer});
    state.bind_group = device.create_bind_group(
        "corvane.3d.bind_group", state.bind_group_layout,
        {state.frame_uniform, state.lights, state.shadow_casters, state.shadow_triangles, state.shadow_matrices,
         state.shadow_map_array_view, state.shadow_sampler, state.shadow_opacity_array_view, state.contact_grid});
    state.shadow_bind_group =
        device.create_bind_group("corvane.3d.shadow_bind_group", state.shadow_layout, {state.shadow_matrices});
}

gpu::RenderPipeline fullscreen_pipeline(const ThreeDGpuState& state, std::string_view label, gpu::ShaderCode fragment,
                                        gpu::TextureFormat format, gpu::Blend blend,
                                        std::vector<std::uint32_t> constants = {}) {
    return state.device.create_render_pipeline({.label = label,
                                                .vertex_shader = gpu::fullscreen_vertex_shader(),
                                                .fragment_shader = fragment,
                                                .bind_group_layouts = {state.post_bind_group_layout},
                                                .color_targets = {{format, blend}},
                                                .constants = std::move(constants),
                                                .shader_label = "corvane.3d.post_process_shader",
                                                .layout_label = "corvane.3d.post_pipeline_layout"});
}

void create_pipelines(ThreeDGpuState& state) {
    using gpu::Blend;
    using gpu::Comparison;
    state.post_depth_pipeline =
        state.device.create_render_pipeline({.label = "corvane.3d.post_depth_pipeline",
                                             .vertex_shader = shaders::depth_vert,
                                             .bind_group_layouts = {state.bind_group_layout},
                                             .vertex_layout = {.stride = vertex_stride, .attributes = {{0, 3, 0}}},
                                             .depth = gpu::DepthTest{.comparison = Comparison::Greater},
                                             .cull = gpu::CullMode::SetByPass,
                                             .shader_label = "corvane.3d.depth_shader",
                                             .layout_label = "corvane.3d.depth_pipeline_layout"});
    state.shadow_pipeline = state.device.create_render_pipeline(
        {.label = "corvane.3d.shadow_pipeline",
         .vertex_shader = shaders::shadow_vert,
         .fragment_shader = shaders::shadow_frag,
         .bind_group_layouts = {state.shadow_layout},
         .vertex_layout = {.stride = vertex_stride,
                           .attributes = {{0, 3, 0}, {2, 4, 24}, {3, 4, 40}, {7, 4, 96}, {11, 4, 160}}},
         .color_targets = {{gpu::TextureFormat::R8Unorm, Blend::Replace}},
         .depth = gpu::DepthTest{.bias_constant = 2.0f, .bias_slope = 2.0f},
         .shader_label = "corvane.3d.shadow_shader",
         .layout_label = "corvane.3d.shadow_pipeline_layout"});
    state.bloom_extract_pipeline =
        fullscreen_pipeline(state, "corvane.3d.bloom_extract_pipeline", shaders::extract_frag,
                            gpu::TextureFormat::Rgba16Float, Blend::Replace);
    state.bloom_blur_pipeline = fullscreen_pipeline(state, "corvane.3d.bloom_blur_pipeline", shaders::blur_frag,
                                                    gpu::TextureFormat::Rgba16Float, Blend::Replace);
    state.present_pipeline = fullscreen_pipeline(state, "corvane.3d.present_pipeline", shaders::present_frag,
                                                 gpu::TextureFormat::Rgba8Unorm, Blend::PremultipliedAlpha);
}

} // namespace

gpu::RenderPipeline create_three_d_pipeline(const ThreeDGpuState& state, const MainPipelineOptions& options) {
    std::vector<gpu::ColorTarget> targets{{gpu::TextureFormat::Rgba16Float, options.blend}};
    if (options.with_surface_target) targets.push_back({gpu::TextureFormat::Rgba8Unorm, gpu::Blend::Replace});
    return state.device.create_render_pipeline(
        {.label = options.label,
         .vertex_shader = shaders::main_vert,
         .fragment_shader = options.with_surface_target ? shaders::main_surface_frag : shaders::main_frag,
         .bind_group_layouts = {state.bind_group_layout, state.texture_bind_group_layout,
                                state.scene_bind_group_layout},
         .vertex_layout = full_vertex_layout(),
         .color_targets = std::move(targets),
         .depth = gpu::DepthTest{.write = options.depth_write, .comparison = options.depth_compare},
         .cull = options.cull,
         .samples = msaa_samples,
         .constants = feature_constants(options.features),
         .shader_label = "corvane.3d.shader",
         .layout_label = "corvane.3d.pipeline_layout"});
}

ThreeDGpuState create_three_d_gpu_resources(const gpu::Device& device) {
    ThreeDGpuState state;
    state.device = device;
    create_buffers(state);
    create_textures(state);
    create_samplers(state);
    create_layouts(state);
    create_pipelines(state);
    return state;
}

const gpu::RenderPipeline& surface_pipeline(ThreeDGpuState& state, SurfacePipeline pipeline, SurfaceFeatures features) {
    using namespace surface_feature;
    using gpu::Blend;
    using gpu::Comparison;
    const bool glows = pipeline == SurfacePipeline::glow || pipeline == SurfacePipeline::glow_surface;
    // A glow quad reads nothing but its surface texture, so one glow shader serves every frame.
    if (glows) {
        features = glow;
    } else {
        features = (features & ~roles) | lit | (pipeline == SurfacePipeline::transmission ? transmissive : 0);
    }
    const auto key = std::pair(pipeline, features);
    if (const auto found = state.surface_pipelines.find(key); found != state.surface_pipelines.end()) {
        return found->second;
    }
    MainPipelineOptions options{.features = features};
    switch (pipeline) {
    case SurfacePipeline::plain: options.label = "corvane.3d.pipeline"; break;
    case SurfacePipeline::reflection_material:
        options.label = "corvane.3d.reflection_material_pipeline";
        options.with_surface_target = true;
        break;
    case SurfacePipeline::transmission:
        options.label = "corvane.3d.transmission_pipeline";
        options.depth_write = false;
        options.cull = gpu::CullMode::Back;
        break;
    case SurfacePipeline::glow:
    case SurfacePipeline::glow_surface:
        options.label =
            pipeline == SurfacePipeline::glow ? "corvane.3d.glow_pipeline" : "corvane.3d.glow_surface_pipeline";
        options.blend = Blend::Additive;
        options.depth_write = false;
        options.depth_compare = Comparison::GreaterOrEqual;
        options.cull = gpu::CullMode::None;
        options.with_surface_target = pipeline == SurfacePipeline::glow_surface;
        break;
    }
    return state.surface_pipelines.emplace(key, create_three_d_pipeline(state, options)).first->second;
}

const gpu::RenderPipeline& composite_pipeline(ThreeDGpuState& state, CompositeVariant variant) {
    auto found = state.composite_pipelines.find(variant);
    if (found != state.composite_pipelines.end()) return found->second;
    constexpr std::uint32_t effect_count = 7;
    std::vector<std::uint32_t> constants;
    for (std::uint32_t bit = 0; bit < effect_count; ++bit) constants.push_back((variant >> bit) & 1u);
    auto pipeline =
        fullscreen_pipeline(state, "corvane.3d.composite_pipeline", shaders::composite_frag,
                            gpu::TextureFormat::Rgba8Unorm, gpu::Blend::PremultipliedAlpha, std::move(constants));
    return state.composite_pipelines.emplace(variant, std::move(pipeline)).first->second;
}

const gpu::Sampler& material_sampler(const ThreeDGpuState& state, document::TextureWrapping3d wrapping) {
    return state.material_samplers[material_sampler_index(wrapping)];
}

} // namespace corvane::three_d_gpu
