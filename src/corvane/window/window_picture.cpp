#include "corvane/window/window_picture.hpp"

#include "corvane_base/fnv.hpp"

#include <algorithm>

namespace corvane::shell {
namespace {

gpu::PixelRect whole_of(gpu::Extent size) { return {0, 0, size.width, size.height}; }

/// The batches before the first texture, or none when a texture comes first or there is none.
std::size_t batches_under_first_texture(std::span<const ui_gpu::DrawBatch> batches) {
    const auto texture = std::ranges::find_if(
        batches, [](const ui_gpu::DrawBatch& batch) { return std::holds_alternative<ui_gpu::TextureBatch>(batch); });
    return texture == batches.end() ? 0 : static_cast<std::size_t>(texture - batches.begin());
}

/// A texture of this size, made anew for another; true when it was, and then it holds nothing yet.
bool ensure_texture(std::optional<gpu::Texture>& texture, const gpu::Device& device, gpu::Extent size,
                    gpu::TextureFormat format, std::string_view label) {
    if (texture && texture->size() == size) return false;
    texture = device.create_texture({.label = label, .size = size, .format = format});
    return true;
}

void keep_update(WindowPicture& picture, const ui_gpu::UiRenderer& renderer, const PictureUpdate& update) {
    picture.grid = update.grid;
    picture.batches.assign(renderer.draw_batches().begin(), renderer.draw_batches().end());
    picture.atlas_resets = renderer.glyph_atlas().resets();
}

/// One pass that draws the batches `first` to `end` within each part, after clearing it to `clear` when given. A
/// software device draws one pass at once on all its threads, and waits for them all at its end.
void draw_batches_in(gpu::CommandEncoder& encoder, const ui_gpu::UiRenderer& renderer, const gpu::TextureView& target,
                     std::span<const gpu::PixelRect> parts, std::optional<gpu::ClearColor> clear, std::size_t first,
                     std::size_t end) {
    if (parts.empty()) return;
    gpu::RenderPass pass =
        encoder.begin_render_pass({.label = "lumenfold_frame", .colors = {{.view = target, .clear = std::nullopt}}});
    for (const gpu::PixelRect& part : parts) {
        if (clear) pass.clear(part, *clear);
        pass.set_scissor(part.x, part.y, {part.width, part.height});
        renderer.record_draw_batches(pass, first, end);
    }
}

} // namespace

std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms) {
    const std::uint64_t hash = fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(clear.data()), sizeof clear));
    return fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(&uniforms), sizeof uniforms), hash);
}

PictureUpdate plan_picture_update(const WindowPicture* last, const ui_gpu::UiRenderer& renderer,
                                  const TextureContent& texture_content, gpu::Extent size, float scale_factor,
                                  gpu::ClearColor clear, bool redraw_all) {
    const std::uint64_t background = picture_background(clear, renderer.frame_uniforms());
    PictureUpdate update{.size = size, .clear = clear};
    update.grid = damage_grid(painted_items(renderer, texture_content), size, scale_factor, background);
    const bool fresh = redraw_all || !last || last->grid.size != size;
    update.parts = fresh ? std::vector{whole_of(size)} : damaged_rects(last->grid, update.grid, most_damaged_parts);

    update.under_batches = batches_under_first_texture(renderer.draw_batches());
    if (update.under_batches == 0) return update;
    update.under_grid =
        damage_grid(painted_items(renderer, texture_content, 0, update.under_batches), size, scale_factor, background);
    update.under_parts = fresh || !last->under
                             ? std::vector{whole_of(size)}
                             : damaged_rects(last->under->grid, update.under_grid, most_damaged_parts);
    return update;
}

bool draws_in_part(const PictureUpdate& update) {
    std::uint64_t damaged = 0;
    for (const gpu::PixelRect& part : update.parts) damaged += std::uint64_t{part.width} * part.height;
    return damaged * most_part_of_window_drawn_in_part <= std::uint64_t{update.size.width} * update.size.height;
}

void record_picture_update(gpu::CommandEncoder& encoder, WindowPicture& picture, const gpu::Device& device,
                           const ui_gpu::UiRenderer& renderer, const PictureUpdate& update, gpu::TextureFormat format,
                           const gpu::Texture& image) {
    const std::size_t batch_count = renderer.draw_batches().size();
    std::vector<gpu::PixelRect> parts = update.parts;
    if (ensure_texture(picture.texture, device, update.size, format, "lumenfold_window_picture"))
        parts = {whole_of(update.size)};
    const gpu::TextureView target = picture.texture->view();

    if (update.under_batches == 0) {
        picture.under.reset();
        draw_batches_in(encoder, renderer, target, parts, update.clear, 0, batch_count);
    } else {
        std::optional<gpu::Texture> under;
        if (picture.under) under = picture.under->texture;
        std::vector<gpu::PixelRect> under_parts = update.under_parts;
        if (ensure_texture(under, device, update.size, format, "lumenfold_window_under_layer"))
            under_parts = {whole_of(update.size)};
        draw_batches_in(encoder, renderer, under->view(), under_parts, update.clear, 0, update.under_batches);
        for (const gpu::PixelRect& part : parts) {
            encoder.copy_texture(*under, *picture.texture,
                                 {.x = part.x, .y = part.y, .size = gpu::Extent{part.width, part.height}},
                                 {.x = part.x, .y = part.y});
        }
        draw_batches_in(encoder, renderer, target, parts, std::nullopt, update.under_batches, batch_count);
        picture.under = PictureLayer{*under, update.under_grid};
    }
    encoder.copy_texture(*picture.texture, image);
    keep_update(picture, renderer, update);
}

void record_whole_picture(gpu::CommandEncoder& encoder, WindowPicture& picture, const ui_gpu::UiRenderer& renderer,
                          const PictureUpdate& update, const gpu::TextureView& image) {
    picture.texture.reset();
    picture.under.reset();
    const std::vector whole{whole_of(update.size)};
    draw_batches_in(encoder, renderer, image, whole, update.clear, 0, renderer.draw_batches().size());
    keep_update(picture, renderer, update);
}

} // namespace corvane::shell
