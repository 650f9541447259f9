#include "corvane/window/window_picture.hpp"

#include "corvane_base/fnv.hpp"

namespace corvane::shell {
namespace {

gpu::PixelRect whole_of(gpu::Extent size) { return {0, 0, size.width, size.height}; }

} // namespace

std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms) {
    const std::uint64_t hash = fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(clear.data()), sizeof clear));
    return fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(&uniforms), sizeof uniforms), hash);
}

PictureUpdate plan_picture_update(const ui_gpu::UiRenderer& renderer, const TextureContent& texture_content,
                                  gpu::Extent size, float scale_factor, gpu::ClearColor clear) {
    PictureUpdate update{.size = size,
                         .scale_factor = scale_factor,
                         .clear = clear,
                         .items = painted_items(renderer, texture_content),
                         .atlas_resets = renderer.glyph_atlas().resets()};
    update.grid = damage_grid(update.items, size, scale_factor, picture_background(clear, renderer.frame_uniforms()));
    return update;
}

bool PreparedWindowFrame::holds(const ui_gpu::UiRenderer& renderer, const ui::DrawList& next, ui::UiVec2 next_viewport,
                                float next_scale_factor, gpu::ClearColor next_clear) const {
    return preparation == renderer.preparation() && viewport == next_viewport && scale_factor == next_scale_factor &&
           clear == next_clear && list == next;
}

std::vector<gpu::PixelRect> parts_to_draw(const ShownPicture* shown, const PictureUpdate& update) {
    if (!shown || shown->grid.size != update.size || shown->atlas_resets != update.atlas_resets)
        return {whole_of(update.size)};
    return damaged_rects(shown->grid, update.grid, most_damaged_parts);
}

ShownPicture record_picture(gpu::CommandEncoder& encoder, const ui_gpu::UiRenderer& renderer,
                            const PictureUpdate& update, std::span<const gpu::PixelRect> parts,
                            const gpu::TextureView& image) {
    const bool whole = parts.size() == 1 && parts.front() == whole_of(update.size);
    if (whole) {
        // The pass clears the whole image on all the device's threads.
        gpu::RenderPass pass =
            encoder.begin_render_pass({.label = "lumenfold_frame", .colors = {{.view = image, .clear = update.clear}}});
        renderer.record_draw_batches(pass);
    } else if (!parts.empty()) {
        // One pass for all the parts: a software device waits for all its threads at the end of every pass.
        gpu::RenderPass pass =
            encoder.begin_render_pass({.label = "lumenfold_frame", .colors = {{.view = image, .clear = std::nullopt}}});
        for (const gpu::PixelRect& part : parts) {
            pass.clear(part, update.clear);
            pass.set_scissor(part.x, part.y, {part.width, part.height});
            renderer.record_instance_runs(pass, instances_within(update.items, update.size, update.scale_factor, part));
        }
    }
    return {update.grid, {renderer.draw_batches().begin(), renderer.draw_batches().end()}, update.atlas_resets};
}

} // namespace corvane::shell
