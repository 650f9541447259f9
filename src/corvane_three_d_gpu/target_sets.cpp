#include "corvane_three_d_gpu/target_sets.hpp"

namespace corvane::three_d_gpu {
namespace {

constexpr std::size_t max_cached_sets = 4;

using gpu::TextureFormat;

gpu::Texture make(const gpu::Device& device, std::string_view label, gpu::Extent size, TextureFormat format,
                  std::uint32_t samples = 1) {
    return device.create_texture({.label = label, .size = size, .format = format, .samples = samples});
}

gpu::BindGroup post_group(const ThreeDGpuState& state, std::string_view label, const gpu::Texture& source,
                          const gpu::Texture& bloom, const gpu::Buffer& uniform, const ThreeDTargetSet& set,
                          const gpu::Texture& history, const gpu::Texture& history_surface,
                          const gpu::Texture& history_depth) {
    return state.device.create_bind_group(
        label, state.post_bind_group_layout,
        {source.view(), bloom.view(), state.post_sampler, uniform, set.post_depth.view(), set.surface.view(),
         history.view(), history_surface.view(), history_depth.view(), state.lights, state.frame_uniform});
}

ThreeDTargetSet create_set(const ThreeDGpuState& state, gpu::Extent size) {
    const gpu::Device& device = state.device;
    const gpu::Extent half{std::max((size.width + 1) / 2, 1u), std::max((size.height + 1) / 2, 1u)};
    ThreeDTargetSet set;
    set.depth = make(device, "corvane.3d.depth", size, TextureFormat::Depth32Float, 4);
    set.post_depth = make(device, "corvane.3d.post_depth", size, TextureFormat::Depth32Float);
    set.hdr = make(device, "corvane.3d.hdr", size, TextureFormat::Rgba16Float);
    set.scene_color = make(device, "corvane.3d.scene_color", size, TextureFormat::Rgba16Float);
    set.msaa_hdr = make(device, "corvane.3d.msaa_hdr", size, TextureFormat::Rgba16Float, 4);
    set.msaa_surface = make(device, "corvane.3d.msaa_surface", size, TextureFormat::Rgba8Unorm, 4);
    set.surface = make(device, "corvane.3d.surface", size, TextureFormat::Rgba8Unorm);
    set.bloom_a = make(device, "corvane.3d.bloom_a", half, TextureFormat::Rgba16Float);
    set.bloom_b = make(device, "corvane.3d.bloom_b", half, TextureFormat::Rgba16Float);
    set.bloom_extract_group = post_group(state, "corvane.3d.bloom_extract_bind_group", set.hdr, set.hdr,
                                         state.bloom_extract_uniform, set, set.hdr, set.surface, set.post_depth);
    set.bloom_horizontal_group = post_group(state, "corvane.3d.bloom_horizontal_bind_group", set.bloom_a, set.bloom_a,
                                            state.bloom_horizontal_uniform, set, set.hdr, set.surface, set.post_depth);
    set.bloom_vertical_group = post_group(state, "corvane.3d.bloom_vertical_bind_group", set.bloom_b, set.bloom_b,
                                          state.bloom_vertical_uniform, set, set.hdr, set.surface, set.post_depth);
    set.composite_group = post_group(state, "corvane.3d.composite_bind_group", set.hdr, set.bloom_a,
                                     state.composite_uniform, set, set.hdr, set.surface, set.post_depth);
    set.scene_group = device.create_bind_group("corvane.3d.scene_bind_group", state.scene_bind_group_layout,
                                               {set.scene_color.view(), state.post_sampler, set.post_depth.view()});
    return set;
}

} // namespace

ThreeDTargetSet& target_set(ThreeDGpuState& state, gpu::Extent size) {
    const std::pair key{size.width, size.height};
    if (const auto found = state.target_sets.find(key); found != state.target_sets.end()) return found->second;
    if (state.target_sets.size() >= max_cached_sets) state.target_sets.clear();
    return state.target_sets.emplace(key, create_set(state, size)).first->second;
}

TemporalHistory& ensure_history(ThreeDGpuState& state, ThreeDTargetSet& set) {
    if (set.history) return *set.history;
    const gpu::Device& device = state.device;
    const gpu::Extent size = set.hdr.size();
    TemporalHistory history;
    history.color = make(device, "corvane.3d.history_color", size, TextureFormat::Rgba8Unorm);
    history.current = make(device, "corvane.3d.temporal_current", size, TextureFormat::Rgba8Unorm);
    history.surface = make(device, "corvane.3d.history_surface", size, TextureFormat::Rgba8Unorm);
    history.depth = make(device, "corvane.3d.history_depth", size, TextureFormat::Depth32Float);
    history.composite_group = post_group(state, "corvane.3d.temporal_composite_bind_group", set.hdr, set.bloom_a,
                                         state.composite_uniform, set, history.color, history.surface, history.depth);
    history.present_group =
        post_group(state, "corvane.3d.temporal_present_bind_group", history.current, history.current,
                   state.composite_uniform, set, history.color, history.surface, history.depth);
    set.history = std::move(history);
    return *set.history;
}

} // namespace corvane::three_d_gpu
