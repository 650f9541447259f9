#include "corvane/window/backdrop_blur.hpp"

#include "corvane/shaders.hpp"
#include "corvane_base/invariant.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::shell {
namespace {

struct BlurUniform {
    std::array<float, 2> step_uv{0, 0};
    std::array<float, 2> padding{0, 0};
};

constexpr float taps_to_each_side = 8;
constexpr float max_reach_pixels = 96;
/// A region joins the one before it when its top and bottom are this close, and the gap between them is no wider.
constexpr float row_tolerance = 1;
constexpr float row_gap = 24;

BackdropTextures create_textures(const BackdropBlur& blur, const gpu::Device& device, gpu::Extent size) {
    const auto texture = [&](std::string_view label) {
        return device.create_texture({.label = label, .size = size, .format = blur.format});
    };
    BackdropTextures textures{.size = size,
                              .source = texture("corvane.backdrop_blur.source"),
                              .horizontal = texture("corvane.backdrop_blur.horizontal"),
                              .blurred = texture("corvane.backdrop_blur.blurred")};
    textures.horizontal_group =
        device.create_bind_group("corvane.backdrop_blur.horizontal_bind_group", blur.layout,
                                 {textures.source.view(), blur.sampler, blur.horizontal_uniform});
    textures.vertical_group =
        device.create_bind_group("corvane.backdrop_blur.vertical_bind_group", blur.layout,
                                 {textures.horizontal.view(), blur.sampler, blur.vertical_uniform});
    return textures;
}

/// True when the textures were made anew.
bool ensure_textures(BackdropBlur& blur, ui_gpu::UiRenderer& renderer, const gpu::Device& device,
                     gpu::Extent surface_size) {
    const gpu::Extent size{std::max(surface_size.width, 1u), std::max(surface_size.height, 1u)};
    if (blur.textures && blur.textures->size == size) return false;
    renderer.unregister_ui_texture(backdrop_texture_id);
    blur.textures = create_textures(blur, device, size);
    renderer.register_ui_texture(device, backdrop_texture_id, blur.textures->blurred.view());
    return true;
}

} // namespace

BackdropBlur create_backdrop_blur(const gpu::Device& device, gpu::TextureFormat surface_format) {
    BackdropBlur blur;
    blur.format = surface_format;
    blur.layout = device.create_bind_group_layout(
        "corvane.backdrop_blur.bind_group_layout",
        {gpu::BindingType::Texture, gpu::BindingType::Sampler, gpu::BindingType::UniformBuffer});
    blur.pipeline = device.create_render_pipeline({
        .label = "corvane.backdrop_blur.pipeline",
        .vertex_shader = gpu::fullscreen_vertex_shader(),
        .fragment_shader = shaders::backdrop_blur_frag,
        .bind_group_layouts = {blur.layout},
        .color_targets = {{.format = surface_format, .blend = gpu::Blend::Replace}},
        .shader_label = "corvane.backdrop_blur.shader",
        .layout_label = "corvane.backdrop_blur.pipeline_layout",
    });
    blur.sampler = device.create_sampler(
        {.label = "corvane.backdrop_blur.sampler", .filter = gpu::Filter::Linear, .mip_filter = gpu::Filter::Nearest});
    blur.horizontal_uniform =
        device.create_buffer({.label = "corvane.backdrop_blur.horizontal_uniform", .size = sizeof(BlurUniform)});
    blur.vertical_uniform =
        device.create_buffer({.label = "corvane.backdrop_blur.vertical_uniform", .size = sizeof(BlurUniform)});
    return blur;
}

float backdrop_blur_step(std::span<const editor::BlurRegion> regions, float scale_factor) {
    float radius = 0;
    for (const editor::BlurRegion& region : regions) {
        if (!std::isnan(region.blur_radius)) radius = std::max(radius, region.blur_radius);
    }
    const float reach = radius * scale_factor;
    return (std::isnan(reach) ? 1.0f : std::clamp(reach, 1.0f, max_reach_pixels)) / taps_to_each_side;
}

std::vector<editor::BlurRegion> merge_blur_regions(std::span<const editor::BlurRegion> regions) {
    std::vector<editor::BlurRegion> sorted(regions.begin(), regions.end());
    std::ranges::stable_sort(sorted, [](const editor::BlurRegion& a, const editor::BlurRegion& b) {
        if (std::strong_order(a.rect.y0, b.rect.y0) != 0) return std::strong_order(a.rect.y0, b.rect.y0) < 0;
        return std::strong_order(a.rect.x0, b.rect.x0) < 0;
    });
    std::vector<editor::BlurRegion> merged;
    for (const editor::BlurRegion& region : sorted) {
        if (!merged.empty()) {
            editor::BlurRegion& last = merged.back();
            if (std::abs(last.rect.y0 - region.rect.y0) <= row_tolerance &&
                std::abs(last.rect.y1 - region.rect.y1) <= row_tolerance && region.rect.x0 - last.rect.x1 <= row_gap) {
                last.rect.x0 = std::min(last.rect.x0, region.rect.x0);
                last.rect.x1 = std::max(last.rect.x1, region.rect.x1);
                last.blur_radius = std::max(last.blur_radius, region.blur_radius);
                last.corner_radius = std::max(last.corner_radius, region.corner_radius);
                continue;
            }
        }
        merged.push_back(region);
    }
    return merged;
}

void append_backdrop_primitives(ui::DrawList& list, std::span<const editor::BlurRegion> regions, ui::UiVec2 viewport) {
    const float width = std::max(viewport.x, 1.0f);
    const float height = std::max(viewport.y, 1.0f);
    const ui::UiRect screen{0, 0, viewport.x, viewport.y};
    for (const editor::BlurRegion& region : merge_blur_regions(regions)) {
        const ui::UiRect clip = region.rect.intersected(screen);
        if (!clip.is_finite() || !clip.has_area()) continue;
        const ui::UiRect& rect = region.rect;
        list.push(ui::TexturePrimitive{
            .texture = backdrop_texture_id,
            .rect = rect,
            .clip = clip,
            .uv = {rect.x0 / width, rect.y0 / height, rect.x1 / width, rect.y1 / height},
            .radii = ui::CornerRadii::all(region.corner_radius),
        });
    }
}

Result<bool, ui_gpu::UiRenderError> capture_backdrop(BackdropBlur& blur, ui_gpu::UiRenderer& renderer,
                                                     const gpu::Device& device, gpu::Extent surface_size,
                                                     const ui::DrawList& backdrop,
                                                     std::span<const editor::BlurRegion> regions, ui::UiVec2 viewport,
                                                     float scale_factor, std::uint64_t texture_content) {
    const bool recreated = ensure_textures(blur, renderer, device, surface_size);
    CORVANE_TRY(renderer.prepare_frame(device, backdrop, viewport.x, viewport.y, scale_factor));
    const BackdropTextures& textures = *blur.textures;
    const float step = backdrop_blur_step(regions, scale_factor);
    if (!recreated && blur.captured && blur.captured_step == step && blur.captured_content == texture_content &&
        matches_prepared(*blur.captured, renderer))
        return false;
    blur.captured = remember_prepared(renderer);
    blur.captured_step = step;
    blur.captured_content = texture_content;
    const BlurUniform horizontal{.step_uv = {step / static_cast<float>(textures.size.width), 0}};
    const BlurUniform vertical{.step_uv = {0, step / static_cast<float>(textures.size.height)}};
    device.write_buffer(blur.horizontal_uniform, gpu::bytes_of(horizontal));
    device.write_buffer(blur.vertical_uniform, gpu::bytes_of(vertical));

    gpu::CommandEncoder encoder = device.create_encoder("corvane.backdrop_blur.encoder");
    {
        gpu::RenderPass pass = encoder.begin_render_pass(
            {.label = "corvane.backdrop_blur.capture",
             .colors = {{.view = textures.source.view(), .clear = gpu::ClearColor{0, 0, 0, 1}}}});
        renderer.record_draw_batches(pass);
    }
    encoder.draw_fullscreen("corvane.backdrop_blur.horizontal",
                            {.view = textures.horizontal.view(), .clear = gpu::ClearColor{0, 0, 0, 0}}, blur.pipeline,
                            textures.horizontal_group);
    encoder.draw_fullscreen("corvane.backdrop_blur.vertical",
                            {.view = textures.blurred.view(), .clear = gpu::ClearColor{0, 0, 0, 0}}, blur.pipeline,
                            textures.vertical_group);
    // A failed submission spoils only this frame's backdrop; the frame's own submission reports it.
    if (!device.submit(std::move(encoder))) blur.captured.reset();
    return true;
}

} // namespace corvane::shell
