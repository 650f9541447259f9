#include "corvane/window/window_picture.hpp"

#include "corvane_base/fnv.hpp"

namespace corvane::shell {

std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms) {
    const std::uint64_t hash =
        fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(clear.data()), sizeof clear));
    return fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(&uniforms), sizeof uniforms), hash);
}

void draw_parts(gpu::CommandEncoder& encoder, const ui_gpu::UiRenderer& renderer, const gpu::TextureView& target,
                std::span<const gpu::PixelRect> parts, gpu::ClearColor clear) {
    for (const gpu::PixelRect& part : parts) {
        gpu::RenderPass pass = encoder.begin_render_pass(
            {.label = "lumenfold_frame", .colors = {{.view = target, .clear = clear}}, .area = part});
        renderer.record_draw_batches(pass);
    }
}

} // namespace corvane::shell
