#include "corvane_three_d_gpu/three_d_resources.hpp"

#include "corvane_image/decode.hpp"
#include "corvane_three_d/texture_images.hpp"
#include "corvane_three_d_gpu/ibl_tables.hpp"
#include "corvane_three_d_gpu/texture_mips.hpp"
#include "corvane_vector/rasterize.hpp"

#include <unordered_set>

namespace corvane::three_d_gpu {
namespace {

using gpu::TextureFormat;
using renderer::RenderError;
using three_d::image_format;
using three_d::invalid_texture;
namespace errors = renderer::render_errors;

Result<void, RenderError> check_size(const gpu::Device& device, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t maximum = device.max_texture_size();
    if (width > maximum || height > maximum) return fail(errors::TextureSizeExceeded{width, height, maximum});
    return {};
}

bool evict_text_surfaces(ThreeDGpuState& state, const three_d::ThreeDFrame& frame) {
    std::unordered_set<document::EntityID> present;
    for (const three_d::TextSurface& surface : frame.text_surfaces) present.insert(surface.entity);
    return std::erase_if(state.text_surfaces, [&](const auto& entry) { return !present.contains(entry.first); }) > 0;
}

bool ensure_brdf_table(ThreeDGpuState& state) {
    if (state.integrated_brdf_view) return false;
    const gpu::Texture table = state.device.create_texture({.label = "corvane.3d.integrated_brdf_lut",
                                                            .size = {brdf_table_size, brdf_table_size},
                                                            .format = TextureFormat::Rg16Float});
    state.device.write_texture(table, std::as_bytes(build_integrated_brdf_lut()), {}, brdf_table_size * 4);
    state.integrated_brdf_view = table.view();
    return true;
}

Result<bool, RenderError> draw_text_surfaces(ThreeDGpuState& state, const three_d::ThreeDFrame& frame) {
    bool changed = false;
    for (const three_d::TextSurface& surface : frame.text_surfaces) {
        CORVANE_TRY(check_size(state.device, surface.width, surface.height));
        TextSurfaceEntry& entry = state.text_surfaces[surface.entity];
        if (!entry.texture || entry.width != surface.width || entry.height != surface.height) {
            entry.texture = state.device.create_texture(
                {.label = "corvane.3d.text_surface", .size = {surface.width, surface.height}});
            entry.view = entry.texture.view();
            entry.width = surface.width;
            entry.height = surface.height;
            entry.generation = 0;
            changed = true;
        }
        if (entry.generation == frame.generation) continue;
        // The vector renderer draws on the processor here; its premultiplied pixels are what the shader expects.
        vector::Pixmap pixels({0, 0, surface.width, surface.height});
        vector::rasterize(surface.scene, pixels.view());
        state.device.write_texture(entry.texture, std::as_bytes(pixels.bytes()));
        entry.generation = frame.generation;
    }
    return changed;
}

gpu::Texture upload_chain(const gpu::Device& device, std::string_view label, TextureFormat format, std::uint32_t width,
                          std::uint32_t height, std::size_t levels, auto level_bytes) {
    const gpu::Texture texture = device.create_texture(
        {.label = label, .size = {width, height}, .format = format, .mip_levels = static_cast<std::uint32_t>(levels)});
    for (std::uint32_t level = 0; level < levels; ++level) {
        device.write_texture(texture, std::as_bytes(level_bytes(level)), {.mip_level = level});
    }
    return texture;
}

TextureEntry upload_material_texture(const gpu::Device& device, const image::RgbaImage& decoded) {
    const MaterialMips mips = build_material_mips(decoded);
    const auto& [width, height] = decoded.size;
    const gpu::Texture color =
        upload_chain(device, "corvane.3d.embedded_texture", TextureFormat::Rgba8Unorm, width, height, mips.color.size(),
                     [&](std::uint32_t level) { return std::span(mips.color[level].bytes); });
    const gpu::Texture data =
        upload_chain(device, "corvane.3d.embedded_data_texture", TextureFormat::Rgba8Unorm, width, height,
                     mips.data.size(), [&](std::uint32_t level) { return std::span(mips.data[level].bytes); });
    return {color.view(), data.view(), color.view()};
}

TextureEntry upload_environment(const gpu::Device& device, image::HdrImage decoded) {
    const EnvironmentImage environment{decoded.size.width, decoded.size.height, std::move(decoded.pixels)};
    const std::vector<HalfFloatLevel> levels = build_environment_mips(environment);
    const HalfFloatLevel irradiance = build_environment_irradiance(environment);
    const gpu::Texture chain = upload_chain(device, "corvane.3d.embedded_texture", TextureFormat::Rgba16Float,
                                            environment.width, environment.height, levels.size(),
                                            [&](std::uint32_t level) { return std::span(levels[level].bytes); });
    const gpu::Texture irradiance_texture =
        upload_chain(device, "corvane.3d.environment_irradiance", TextureFormat::Rgba16Float, irradiance_width,
                     irradiance_height, 1, [&](std::uint32_t) { return std::span(irradiance.bytes); });
    return {chain.view(), chain.view(), irradiance_texture.view()};
}

Result<TextureEntry, RenderError> load_texture(const gpu::Device& device, const document::WireTexture& texture) {
    const ByteSpan bytes = texture.bytes.span();
    const image::Format format = image_format(texture.format);
    // The size comes from the header, before any pixel memory is taken.
    const auto size = image::read_size(bytes, format);
    if (!size) return fail(invalid_texture(texture.id, size.error()));
    CORVANE_TRY(check_size(device, size->width, size->height));
    const image::DecodeLimits limits{.max_dimension = device.max_texture_size()};
    if (format == image::Format::RadianceHdr) {
        auto decoded = image::decode_radiance_hdr(bytes, limits);
        if (!decoded) return fail(invalid_texture(texture.id, decoded.error()));
        return upload_environment(device, std::move(*decoded));
    }
    auto decoded = image::decode_rgba(bytes, format, limits);
    if (!decoded) return fail(invalid_texture(texture.id, decoded.error()));
    return upload_material_texture(device, *decoded);
}

Result<bool, RenderError> load_textures(ThreeDGpuState& state, const three_d::ThreeDFrame& frame) {
    std::unordered_set<document::ContentID> present;
    for (const document::WireTexture& texture : frame.textures) present.insert(texture.id);
    bool changed = std::erase_if(state.textures, [&](const auto& entry) { return !present.contains(entry.first); }) > 0;
    for (const document::WireTexture& texture : frame.textures) {
        if (state.textures.contains(texture.id)) continue;
        TextureEntry entry = CORVANE_TRY(load_texture(state.device, texture));
        state.textures.emplace(texture.id, std::move(entry));
        changed = true;
    }
    return changed;
}

gpu::TextureView slot_view(const ThreeDGpuState& state, const std::optional<three_d::Texture3dID>& slot,
                           gpu::TextureView TextureEntry::*view) {
    if (!slot) return state.default_view;
    const auto found = state.textures.find(*slot);
    return found == state.textures.end() ? state.default_view : found->second.*view;
}

gpu::BindGroup material_bind_group(const ThreeDGpuState& state, const three_d::TextureKey& key) {
    gpu::TextureView surface = state.default_view;
    if (key.uses_text_surface && key.surface_entity) {
        const auto found = state.text_surfaces.find(*key.surface_entity);
        if (found != state.text_surfaces.end()) surface = found->second.view;
    }
    const auto& [base, metallic_roughness, normal, emissive, occlusion, matcap, environment] = key.slots;
    const auto sampler = [&](std::size_t slot) { return material_sampler(state, key.wrapping[slot]); };
    return state.device.create_bind_group(
        "corvane.3d.material_textures", state.texture_bind_group_layout,
        {surface, state.text_sampler, slot_view(state, base, &TextureEntry::color),
         slot_view(state, metallic_roughness, &TextureEntry::data), slot_view(state, normal, &TextureEntry::data),
         slot_view(state, emissive, &TextureEntry::color), slot_view(state, occlusion, &TextureEntry::data),
         slot_view(state, environment, &TextureEntry::color), slot_view(state, environment, &TextureEntry::irradiance),
         state.integrated_brdf_view ? state.integrated_brdf_view : state.default_view,
         slot_view(state, matcap, &TextureEntry::color), sampler(0), sampler(1), sampler(2), sampler(3), sampler(4)});
}

} // namespace

Result<void, RenderError> prepare_three_d_resources(ThreeDGpuState& state, const three_d::ThreeDFrame& frame) {
    bool changed = evict_text_surfaces(state, frame);
    changed = ensure_brdf_table(state) || changed;
    const auto surfaces = draw_text_surfaces(state, frame);
    const auto textures = surfaces ? load_textures(state, frame) : Result<bool, RenderError>(false);
    changed = (surfaces && *surfaces) || (textures && *textures) || changed;
    if (changed) state.material_groups.clear();
    if (!surfaces) return fail(surfaces.error());
    if (!textures) return fail(textures.error());
    for (const three_d::DrawBatch& batch : frame.draw_batches) {
        three_d::TextureKey key = batch.texture_key();
        if (state.material_groups.contains(key)) continue;
        gpu::BindGroup group = material_bind_group(state, key);
        state.material_groups.emplace(std::move(key), std::move(group));
    }
    return {};
}

} // namespace corvane::three_d_gpu
