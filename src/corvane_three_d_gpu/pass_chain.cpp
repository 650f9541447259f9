#include "corvane_three_d_gpu/pass_chain.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_three_d/draw_batches.hpp"

#include "corvane_three_d_gpu/target_sets.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace corvane::three_d_gpu {
namespace {

using document::RenderSettings3d;
using three_d::DrawBatch;
using three_d::ThreeDFrame;

constexpr float degenerate = three_d::degenerate_length;
constexpr float ray_bias = 0.75f;
constexpr float reflection_thickness = 10.0f;
constexpr float volumetric_light_limit = 8.0f;
constexpr std::uint32_t shadow_layer_size = 1024;
/// The depth of the far plane, where the view's depth runs from 1 at the near plane to 0 at the far one.
constexpr float far_depth = 0.0f;

bool usable_length(float length) { return std::isfinite(length) && length > degenerate; }

float flag(bool value) { return value ? 1.0f : 0.0f; }

renderer::RenderError rendering_error(std::string message) {
    return renderer::render_errors::Rendering{std::move(message)};
}

/// Copies as many records as the buffer holds; the frame builder keeps within the capacities anyway.
template <typename Record>
std::size_t write_records(const gpu::Device& device, const gpu::Buffer& buffer, const std::vector<Record>& records,
                          std::size_t capacity) {
    const std::size_t count = std::min(records.size(), capacity);
    if (count > 0) device.write_buffer(buffer, std::as_bytes(std::span(records.data(), count)));
    return count;
}

void grow(const gpu::Device& device, gpu::Buffer& buffer, std::size_t& capacity, std::size_t needed,
          std::string_view label, gpu::BufferUsage usage, std::size_t record_size) {
    if (needed <= capacity) return;
    capacity = std::bit_ceil(needed);
    buffer = device.create_buffer({.label = label, .usage = usage, .size = capacity * record_size});
}

void write_contact_grid(const gpu::Device& device, const gpu::Buffer& buffer, const three_d::ContactGrid& grid) {
    const std::size_t count = std::min(grid.data.size(), three_d::max_contact_grid_data);
    std::vector<std::byte> bytes(three_d::contact_grid_header_bytes + count * sizeof(std::uint32_t));
    std::memcpy(bytes.data(), &grid.origin, sizeof grid.origin);
    std::memcpy(bytes.data() + 16, &grid.cell_size, sizeof grid.cell_size);
    std::memcpy(bytes.data() + 32, &grid.cells, sizeof grid.cells);
    // An empty grid's data may be a null pointer, which memcpy may not be given even for no bytes.
    if (count > 0)
        std::memcpy(bytes.data() + three_d::contact_grid_header_bytes, grid.data.data(), count * sizeof(std::uint32_t));
    device.write_buffer(buffer, bytes);
}

void upload(ThreeDGpuState& state, const ThreeDFrame& frame) {
    if (frame.generation == state.uploaded_generation) return;
    const gpu::Device& device = state.device;
    grow(device, state.vertices, state.vertex_capacity, frame.vertices.size(), "corvane.3d.vertices",
         gpu::BufferUsage::Vertex, sizeof(three_d::VertexInput));
    grow(device, state.indices, state.index_capacity, frame.indices.size(), "corvane.3d.indices",
         gpu::BufferUsage::Index, sizeof(std::uint32_t));
    write_records(device, state.vertices, frame.vertices, state.vertex_capacity);
    write_records(device, state.indices, frame.indices, state.index_capacity);
    write_records(device, state.lights, frame.lights, three_d::max_lights);
    write_records(device, state.shadow_casters, frame.shadow_casters, three_d::max_shadow_casters);
    write_records(device, state.shadow_triangles, frame.shadow_triangles, three_d::max_shadow_triangles);
    write_records(device, state.shadow_matrices, frame.shadow_matrices, three_d::shadow_map_layers);
    write_contact_grid(device, state.contact_grid, frame.contact_grid);
    state.vertex_features = vertex_features(frame.vertices);
    state.uploaded_generation = frame.generation;
}

FrameUniform frame_uniform(const ThreeDFrame& frame, const CameraBasis& basis, const FrameFit& fit,
                           const GuardedTarget& guarded) {
    const RenderSettings3d& settings = frame.render_settings;
    const auto light_count = std::min(frame.lights.size(), three_d::max_lights);
    const auto caster_count = std::min(frame.shadow_casters.size(), three_d::max_shadow_casters);
    const bool any_enabled =
        std::ranges::any_of(frame.lights.begin(), frame.lights.begin() + light_count,
                            [](const three_d::Light& light) { return three_d::dims_studio(light); });
    const three_d::FrameCamera& camera = frame.camera;
    const float focal = 1.0f / std::tan(to_radians(camera.field_of_view_degrees) * 0.5f);
    return {
        .camera_position = glm::vec4(camera.position, 1.0f),
        .camera_right = glm::vec4(basis.right, 0.0f),
        .camera_down = glm::vec4(basis.down, 0.0f),
        .camera_forward = glm::vec4(basis.forward, 0.0f),
        .projection = {focal, frame.frame_size.x / frame.frame_size.y, camera.near, camera.far},
        // The 3D view spans the fitted frame, so the raster it is laid out on is that frame.
        .raster = {static_cast<float>(fit.width), static_cast<float>(fit.height), static_cast<float>(guarded.x - fit.x),
                   static_cast<float>(guarded.y - fit.y)},
        .target_meta = {static_cast<float>(guarded.width), static_cast<float>(guarded.height),
                        static_cast<float>(light_count), flag(any_enabled)},
        .shadow_meta = {static_cast<float>(caster_count), flag(caster_count != 0), ray_bias,
                        settings.ambient_occlusion},
        .environment = {settings.environment_intensity, to_radians(settings.environment_rotation_degrees),
                        flag(settings.soft_shadows), flag(settings.environment_texture.has_value())},
    };
}

float bloom_intensity(const RenderSettings3d& settings) {
    return settings.bloom_enabled ? settings.bloom_intensity : 0.0f;
}

bool runs_bloom(const RenderSettings3d& settings) {
    return settings.bloom_radius > 0.0f && bloom_intensity(settings) > 0.0f;
}

PostProcessUniform shared_post_uniform(const ThreeDFrame& frame, const FrameUniform& current,
                                       const FrameUniform& previous, const FrameFit& fit,
                                       const renderer::RenderRegion& region, bool history_valid) {
    const RenderSettings3d& s = frame.render_settings;
    // Whole pixels, so that every tile addresses the same global pixels.
    const auto offset_x = static_cast<float>(std::round(fit.x));
    const auto offset_y = static_cast<float>(std::round(fit.y));
    return {
        .settings = {s.exposure_stops, s.bloom_threshold, bloom_intensity(s), s.bloom_radius},
        .grading = {s.ambient_occlusion, s.vignette, s.saturation, s.contrast},
        .raster = {static_cast<float>(region.origin.x) - offset_x, static_cast<float>(region.origin.y) - offset_y,
                   static_cast<float>(fit.width), static_cast<float>(fit.height)},
        .depth = {frame.camera.near, frame.camera.far, s.focus_distance, s.focus_range},
        .lens = {s.depth_of_field_radius, flag(s.depth_of_field_enabled), s.pixel_size, 0.0f},
        .effects = {to_radians(s.hue_degrees), s.brightness, s.chromatic_aberration, s.noise},
        .camera = {current.projection.x, frame.frame_size.x / std::max(frame.frame_size.y, 1.0f), 0.0f, 0.0f},
        .reflection = {flag(s.screen_space_reflections), s.reflection_intensity, s.reflection_max_distance,
                       reflection_thickness},
        .quality = {flag(s.temporal_antialiasing), s.temporal_feedback, flag(history_valid),
                    flag(s.screen_space_global_illumination)},
        .global_illumination = {s.global_illumination_intensity, s.global_illumination_radius,
                                static_cast<float>(s.global_illumination_samples), 0.72f},
        .camera_position = current.camera_position,
        .camera_right = current.camera_right,
        .camera_down = current.camera_down,
        .camera_forward = current.camera_forward,
        .previous_camera_position = previous.camera_position,
        .previous_camera_right = previous.camera_right,
        .previous_camera_down = previous.camera_down,
        .previous_camera_forward = previous.camera_forward,
        .previous_projection = previous.projection,
        .volumetric = {flag(s.volumetric_lighting), s.volumetric_density, s.volumetric_intensity,
                       s.volumetric_anisotropy},
        .volumetric_limits = {s.volumetric_max_distance,
                              std::min(static_cast<float>(current.target_meta.z), volumetric_light_limit), 0.0f, 0.0f},
    };
}

/// Which costly stages of the composite run; the others are compiled out.
CompositeVariant composite_variant(const RenderSettings3d& s, std::size_t light_count) {
    const bool bloom = runs_bloom(s);
    const bool global_illumination = s.screen_space_global_illumination && s.global_illumination_intensity > 0.0f;
    const bool chromatic = s.chromatic_aberration > 0.001f;
    const bool volumetric =
        s.volumetric_lighting && s.volumetric_density > 0.0f && s.volumetric_intensity > 0.0f && light_count > 0;
    const bool depth_of_field = s.depth_of_field_enabled && s.depth_of_field_radius > 0.0f;
    const std::array bits{bloom,      global_illumination, s.screen_space_reflections, chromatic,
                          volumetric, depth_of_field,      s.temporal_antialiasing};
    CompositeVariant variant = 0;
    for (std::size_t bit = 0; bit < bits.size(); ++bit) variant |= CompositeVariant{bits[bit]} << bit;
    return variant;
}

bool needs_surface(const RenderSettings3d& s) {
    return s.temporal_antialiasing || s.screen_space_reflections || s.screen_space_global_illumination;
}

bool has_transmission(const ThreeDFrame& frame) {
    return std::ranges::any_of(frame.draw_batches, &DrawBatch::is_transmissive);
}

/// The opaque depth feeds glass and the effects that look at depth; without them it is not drawn.
bool needs_post_depth(const ThreeDFrame& frame) {
    const RenderSettings3d& s = frame.render_settings;
    return has_transmission(frame) || needs_surface(s) || s.depth_of_field_enabled || s.volumetric_lighting;
}

/// A batch whose range lies outside the index list would read past the buffer; it is not drawn.
bool drawable(const ThreeDFrame& frame, const DrawBatch& batch) {
    return batch.index_count > 0 && std::uint64_t{batch.first_index} + batch.index_count <= frame.indices.size();
}

gpu::DrawRange range_of(const DrawBatch& batch) { return {batch.first_index, batch.index_count}; }

/// A single-sided surface shows only the faces that turn towards the camera.
gpu::CullMode cull_mode(const DrawBatch& batch) {
    return batch.double_sided ? gpu::CullMode::None : gpu::CullMode::Back;
}

const gpu::BindGroup& material_group(const ThreeDGpuState& state, const DrawBatch& batch) {
    return state.material_groups.at(batch.texture_key());
}

void record_shadow_maps(ThreeDGpuState& state, gpu::CommandEncoder& encoder, const ThreeDFrame& frame) {
    if (state.shadow_generation == frame.generation) return;
    state.shadow_generation = frame.generation;
    const std::size_t layers = std::min(frame.shadow_matrices.size(), three_d::shadow_map_layers);
    for (std::uint32_t layer = 0; layer < layers; ++layer) {
        gpu::RenderPass pass =
            encoder.begin_render_pass({.label = "corvane.3d.shadow_map_pass",
                                       .colors = {{state.shadow_opacity_layers[layer]}},
                                       .depth = gpu::DepthAttachment{state.shadow_map_layers[layer]}});
        const std::uint32_t resolution = layer < frame.shadow_layer_resolutions.size()
                                             ? std::clamp(frame.shadow_layer_resolutions[layer], 1u, shadow_layer_size)
                                             : shadow_layer_size;
        pass.set_viewport(0, 0, static_cast<float>(resolution), static_cast<float>(resolution));
        pass.set_pipeline(state.shadow_pipeline);
        pass.set_bind_group(0, state.shadow_bind_group);
        pass.set_vertex_buffer(state.vertices);
        pass.set_index_buffer(state.indices);
        for (const DrawBatch& batch : frame.draw_batches) {
            if (batch.uses_text_surface || batch.glow || !drawable(frame, batch)) continue;
            pass.draw_indexed(range_of(batch), {layer, 1});
        }
    }
}

void record_main_pass(ThreeDGpuState& state, gpu::CommandEncoder& encoder, const ThreeDFrame& frame,
                      const ThreeDTargetSet& set, SurfaceFeatures features, bool with_surface) {
    gpu::RenderPassDescription description{.label = "corvane.3d.pass",
                                           .colors = {{set.msaa_hdr.view(), gpu::ClearColor{}, set.hdr.view()}},
                                           .depth = gpu::DepthAttachment{set.depth.view(), far_depth}};
    if (with_surface) description.colors.push_back({set.msaa_surface.view(), gpu::ClearColor{}, set.surface.view()});
    gpu::RenderPass pass = encoder.begin_render_pass(description);
    pass.set_bind_group(0, state.bind_group);
    pass.set_bind_group(2, set.scene_group);
    pass.set_vertex_buffer(state.vertices);
    pass.set_index_buffer(state.indices);
    for (const DrawBatch& batch : frame.draw_batches) {
        if (batch.is_transmissive() || !drawable(frame, batch)) continue;
        if (batch.glow) {
            pass.set_pipeline(surface_pipeline(
                state, with_surface ? SurfacePipeline::glow_surface : SurfacePipeline::glow, features));
        } else {
            pass.set_pipeline(surface_pipeline(
                state, with_surface ? SurfacePipeline::reflection_material : SurfacePipeline::plain, features));
        }
        pass.set_bind_group(1, material_group(state, batch));
        pass.set_cull_mode(cull_mode(batch));
        pass.draw_indexed(range_of(batch));
    }
}

void record_post_depth(const ThreeDGpuState& state, gpu::CommandEncoder& encoder, const ThreeDFrame& frame,
                       const ThreeDTargetSet& set) {
    gpu::RenderPass pass = encoder.begin_render_pass(
        {.label = "corvane.3d.post_depth_pass", .depth = gpu::DepthAttachment{set.post_depth.view(), far_depth}});
    pass.set_pipeline(state.post_depth_pipeline);
    pass.set_bind_group(0, state.bind_group);
    pass.set_vertex_buffer(state.vertices);
    pass.set_index_buffer(state.indices);
    for (const DrawBatch& batch : frame.draw_batches) {
        if (batch.glow || batch.is_transmissive() || !drawable(frame, batch)) continue;
        pass.set_cull_mode(cull_mode(batch));
        pass.draw_indexed(range_of(batch));
    }
}

void record_transmission(ThreeDGpuState& state, gpu::CommandEncoder& encoder, const ThreeDFrame& frame,
                         const ThreeDTargetSet& set, SurfaceFeatures features) {
    std::vector<const DrawBatch*> glass;
    for (const DrawBatch& batch : frame.draw_batches) {
        if (batch.is_transmissive() && drawable(frame, batch)) glass.push_back(&batch);
    }
    if (glass.size() >= 2) {
        std::ranges::stable_sort(glass, [&](const DrawBatch* a, const DrawBatch* b) {
            return three_d::compare_batches_far_to_near(frame, *a, *b);
        });
    }
    for (const DrawBatch* batch : glass) {
        // Each glass sees the opaque scene and every glass drawn before it.
        encoder.copy_texture(set.hdr, set.scene_color);
        gpu::RenderPass pass =
            encoder.begin_render_pass({.label = "corvane.3d.transmission_pass",
                                       .colors = {{set.msaa_hdr.view(), std::nullopt, set.hdr.view()}},
                                       .depth = gpu::DepthAttachment{set.depth.view(), std::nullopt}});
        pass.set_pipeline(surface_pipeline(state, SurfacePipeline::transmission, features));
        pass.set_bind_group(0, state.bind_group);
        pass.set_bind_group(1, material_group(state, *batch));
        pass.set_bind_group(2, set.scene_group);
        pass.set_vertex_buffer(state.vertices);
        pass.set_index_buffer(state.indices);
        pass.draw_indexed(range_of(*batch));
    }
}

void record_bloom(const ThreeDGpuState& state, gpu::CommandEncoder& encoder, const ThreeDTargetSet& set) {
    encoder.draw_fullscreen("corvane.3d.bloom_extract_pass", {set.bloom_a.view()}, state.bloom_extract_pipeline,
                            set.bloom_extract_group);
    encoder.draw_fullscreen("corvane.3d.bloom_horizontal_pass", {set.bloom_b.view()}, state.bloom_blur_pipeline,
                            set.bloom_horizontal_group);
    encoder.draw_fullscreen("corvane.3d.bloom_vertical_pass", {set.bloom_a.view()}, state.bloom_blur_pipeline,
                            set.bloom_vertical_group);
}

struct PostUniforms {
    PostProcessUniform extract;
    PostProcessUniform horizontal;
    PostProcessUniform vertical;
    PostProcessUniform composite;
};

PostUniforms post_uniforms(const PostProcessUniform& shared, const RenderSettings3d& settings,
                           const GuardedTarget& guarded, const ThreeDTargetSet& set,
                           const renderer::RenderRegion& region) {
    const glm::vec2 target(static_cast<float>(guarded.width), static_cast<float>(guarded.height));
    const gpu::Extent bloom_size = set.bloom_a.size();
    const glm::vec2 bloom_texel(1.0f / static_cast<float>(bloom_size.width),
                                1.0f / static_cast<float>(bloom_size.height));
    const float axis = settings.bloom_radius * 0.125f;
    PostUniforms uniforms{shared, shared, shared, shared};
    uniforms.extract.source_texel_size = 1.0f / target;
    uniforms.extract.direction = {0.0f, 0.0f};
    uniforms.horizontal.source_texel_size = bloom_texel;
    uniforms.horizontal.direction = {axis, 0.0f};
    uniforms.vertical.source_texel_size = bloom_texel;
    uniforms.vertical.direction = {0.0f, axis};
    uniforms.composite.source_texel_size =
        glm::vec2(static_cast<float>(region.size.width), static_cast<float>(region.size.height)) / target;
    uniforms.composite.direction =
        glm::vec2(static_cast<float>(region.origin.x - guarded.x), static_cast<float>(region.origin.y - guarded.y)) /
        target;
    return uniforms;
}

} // namespace

Result<CameraBasis, renderer::RenderError> camera_basis(const three_d::FrameCamera& camera) {
    glm::vec3 forward = camera.target - camera.position;
    const float forward_length = glm::length(forward);
    if (!usable_length(forward_length)) return fail(rendering_error("3D camera position and target must differ"));
    forward /= forward_length;
    glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
    if (!usable_length(glm::length(right))) right = glm::cross(forward, glm::vec3(1, 0, 0));
    const float right_length = glm::length(right);
    if (!usable_length(right_length)) return fail(rendering_error("3D camera basis is degenerate"));
    right /= right_length;
    glm::vec3 down = glm::cross(right, forward);
    const float down_length = glm::length(down);
    if (!usable_length(down_length)) return fail(rendering_error("3D camera basis is degenerate"));
    return CameraBasis{forward, right, down / down_length};
}

Result<void, renderer::RenderError> render_three_d_passes(ThreeDGpuState& state, const ThreeDFrame& frame,
                                                          const FrameFit& fit, const gpu::Texture& target,
                                                          const renderer::RenderRegion& region) {
    if (frame.indices.empty()) return {};
    const gpu::TextureFormat format = target.format();
    if (format != gpu::TextureFormat::Rgba8Unorm && format != gpu::TextureFormat::Rgba8UnormSrgb) {
        return fail(rendering_error("the 3D layer is drawn only onto RGBA8 targets"));
    }
    upload(state, frame);
    const RenderSettings3d& settings = frame.render_settings;

    const double extent = std::max(fit.width, fit.height);
    const std::uint32_t guard = guard_width(settings, refraction_reach(frame, extent));
    const GuardedTarget guarded = guarded_target(region, guard, state.device.max_texture_size());
    const CameraBasis basis = CORVANE_TRY(camera_basis(frame.camera));
    const FrameUniform uniform = frame_uniform(frame, basis, fit, guarded);
    state.device.write_buffer(state.frame_uniform, gpu::bytes_of(uniform));

    ThreeDTargetSet& set = target_set(state, {guarded.width, guarded.height});
    TemporalHistory* history = settings.temporal_antialiasing ? &ensure_history(state, set) : nullptr;
    const glm::uvec2 origin(guarded.x, guarded.y);
    const glm::uvec2 raster(region.full_size.width, region.full_size.height);
    const bool history_valid = history && history->valid && history->origin == origin && history->raster == raster;
    const FrameUniform& previous = history && history->has_previous_camera ? history->previous : uniform;

    const PostProcessUniform shared = shared_post_uniform(frame, uniform, previous, fit, region, history_valid);
    const PostUniforms post = post_uniforms(shared, settings, guarded, set, region);
    state.device.write_buffer(state.bloom_extract_uniform, gpu::bytes_of(post.extract));
    state.device.write_buffer(state.bloom_horizontal_uniform, gpu::bytes_of(post.horizontal));
    state.device.write_buffer(state.bloom_vertical_uniform, gpu::bytes_of(post.vertical));
    state.device.write_buffer(state.composite_uniform, gpu::bytes_of(post.composite));

    const std::size_t light_count = std::min(frame.lights.size(), three_d::max_lights);
    const gpu::RenderPipeline& composite = composite_pipeline(state, composite_variant(settings, light_count));
    const SurfaceFeatures features = state.every_surface_feature
                                         ? surface_feature::all
                                         : state.vertex_features | lighting_features(frame, light_count);
    gpu::CommandEncoder encoder = state.device.create_encoder("corvane.3d.encoder");
    record_shadow_maps(state, encoder, frame);
    record_main_pass(state, encoder, frame, set, features, needs_surface(settings));
    if (needs_post_depth(frame)) record_post_depth(state, encoder, frame, set);
    record_transmission(state, encoder, frame, set, features);
    if (runs_bloom(settings)) record_bloom(state, encoder, set);

    // The layer arrives display-encoded, so an sRGB target takes it as plain bytes.
    const gpu::ColorAttachment onto_target{target.view({.format = gpu::TextureFormat::Rgba8Unorm}), std::nullopt};
    if (!history) {
        encoder.draw_fullscreen("corvane.3d.composite_pass", onto_target, composite, set.composite_group);
    } else {
        encoder.draw_fullscreen("corvane.3d.temporal_composite_pass", {history->current.view()}, composite,
                                history->composite_group);
        encoder.draw_fullscreen("corvane.3d.present_pass", onto_target, state.present_pipeline, history->present_group);
        encoder.copy_texture(history->current, history->color);
        encoder.copy_texture(set.surface, history->surface);
        encoder.copy_texture(set.post_depth, history->depth);
        history->valid = true;
        history->has_previous_camera = true;
        history->origin = origin;
        history->raster = raster;
        history->previous = uniform;
    }
    if (auto submitted = state.device.submit(std::move(encoder)); !submitted) {
        return fail(rendering_error(submitted.error()));
    }
    return {};
}

} // namespace corvane::three_d_gpu
