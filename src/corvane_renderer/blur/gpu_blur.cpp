#include "corvane_renderer/blur/gpu_blur.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_renderer/shaders.hpp"

#include <array>
#include <cstring>

namespace corvane::renderer {
namespace {

struct BlurParameters {
    std::array<float, 2> direction;
    float sigma;
    float support;
};

} // namespace

GpuBlur::GpuBlur(const gpu::Device& device) : device_(device) {
    layout_ = device.create_bind_group_layout(
        "corvane.gaussian_blur.bind_group_layout",
        {gpu::BindingType::Texture, gpu::BindingType::Sampler, gpu::BindingType::UniformBuffer});
    pipeline_ = device.create_render_pipeline({.label = "corvane.gaussian_blur.pipeline",
                                               .vertex_shader = gpu::fullscreen_vertex_shader(),
                                               .fragment_shader = shaders::gaussian_blur_frag,
                                               .bind_group_layouts = {layout_},
                                               .color_targets = {{gpu::TextureFormat::Rgba8Unorm}}});
    sampler_ = device.create_sampler({.label = "corvane.gaussian_blur.sampler"});
    horizontal_ = device.create_buffer({.label = "corvane.gaussian_blur.horizontal", .size = sizeof(BlurParameters)});
    vertical_ = device.create_buffer({.label = "corvane.gaussian_blur.vertical", .size = sizeof(BlurParameters)});
}

void GpuBlur::ensure_textures(gpu::Extent size) {
    if (size == size_ && source_) return;
    size_ = size;
    source_ = device_.create_texture({.label = "corvane.gaussian_blur.source", .size = size});
    intermediate_ = device_.create_texture({.label = "corvane.gaussian_blur.intermediate", .size = size});
    output_ = device_.create_texture({.label = "corvane.gaussian_blur.output", .size = size});
}

Result<> GpuBlur::blur(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel) {
    const vector::PixelRect area = source.area;
    const vector::PixelRect wanted = output.area.intersected(area);
    if (!wanted.is_empty()) {
        const gpu::Extent size{static_cast<std::uint32_t>(area.width()), static_cast<std::uint32_t>(area.height())};
        ensure_textures(size);
        invariant(source_ && intermediate_ && output_, "blur scratch was created");
        device_.write_texture(source_, std::as_bytes(std::span(source.pixels, source.stride * size.height)), {},
                              source.stride);
        const BlurParameters across{{1.0f / size.width, 0}, kernel.sigma, float(kernel.support)};
        const BlurParameters down{{0, 1.0f / size.height}, kernel.sigma, float(kernel.support)};
        device_.write_buffer(horizontal_, gpu::bytes_of(across));
        device_.write_buffer(vertical_, gpu::bytes_of(down));
        const auto group = [&](const gpu::Texture& texture, const gpu::Buffer& buffer, std::string_view label) {
            return device_.create_bind_group(label, layout_, {texture.view(), sampler_, buffer});
        };
        gpu::CommandEncoder encoder = device_.create_encoder("corvane.gaussian_blur.encoder");
        encoder.draw_fullscreen("corvane.gaussian_blur.horizontal_pass", {intermediate_.view()}, pipeline_,
                                group(source_, horizontal_, "corvane.gaussian_blur.horizontal_bind_group"));
        encoder.draw_fullscreen("corvane.gaussian_blur.vertical_pass", {output_.view()}, pipeline_,
                                group(intermediate_, vertical_, "corvane.gaussian_blur.vertical_bind_group"));
        CORVANE_TRY(device_.submit(std::move(encoder)));
        const gpu::Extent part{static_cast<std::uint32_t>(wanted.width()), static_cast<std::uint32_t>(wanted.height())};
        const auto texels =
            CORVANE_TRY(device_.read_texture(output_, {.x = static_cast<std::uint32_t>(wanted.x0 - area.x0),
                                                       .y = static_cast<std::uint32_t>(wanted.y0 - area.y0),
                                                       .size = part}));
        vector::copy_pixels(vector::PixmapView::packed(const_cast<std::uint8_t*>(texels.data()), wanted), output);
    }
    return {};
}

} // namespace corvane::renderer
