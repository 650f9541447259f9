#pragma once

#include "corvane/window/picture_damage.hpp"

#include <cstdint>
#include <optional>

// The window's pictures are kept in its images themselves: each image still holds the frame it showed last, so that
// a frame is drawn into the image it gets only where it differs from that frame, with nothing copied. On a software
// device every pixel drawn is dear, and most frames change a small part of the window.
namespace corvane::shell {

/// What one of the window's images holds.
struct ShownPicture {
    DamageGrid grid;
    /// The batches drawn last, which keep alive the textures that the grid's hashes name.
    std::vector<ui_gpu::DrawBatch> batches;
    std::uint64_t atlas_resets = 0;
};

/// The pictures of the window's images, by their slot, and the slot shown last.
struct WindowPictures {
    std::vector<std::optional<ShownPicture>> images;
    std::optional<std::size_t> last;

    /// What the window shows; none when nothing is known of it.
    const ShownPicture* shown() const { return last && images[*last] ? &*images[*last] : nullptr; }
};

/// The damage of one frame is redrawn in at most this many parts.
inline constexpr std::size_t most_damaged_parts = 8;

/// What a cleared target and the renderer's frame size stand for in a `DamageGrid`.
std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms);

/// The renderer's last preparation as a picture of `size` physical pixels.
struct PictureUpdate {
    gpu::Extent size;
    float scale_factor = 1;
    gpu::ClearColor clear{0, 0, 0, 1};
    std::vector<PaintedItem> items;
    DamageGrid grid;
    std::uint64_t atlas_resets = 0;
};

/// A draw list that the UI renderer prepared for the window, with what its picture was planned from. A frame whose
/// list and textures are the same needs neither: it is this picture again.
struct PreparedWindowFrame {
    ui::DrawList list;
    ui::UiVec2 viewport;
    float scale_factor = 1;
    gpu::ClearColor clear{0, 0, 0, 1};
    /// The renderer's `preparation()` once the list was prepared.
    std::uint64_t preparation = 0;
    /// What stood for the textures' content when the picture was planned: the count of writes into tiles, and the
    /// word of the blurred backdrop.
    std::uint64_t tile_writes = 0;
    std::uint64_t backdrop_content = 0;
    PictureUpdate update;

    /// The renderer still holds this list as it was prepared, for this viewport and background.
    bool holds(const ui_gpu::UiRenderer& renderer, const ui::DrawList& next, ui::UiVec2 next_viewport,
               float next_scale_factor, gpu::ClearColor next_clear) const;
};

PictureUpdate plan_picture_update(const ui_gpu::UiRenderer& renderer, const TextureContent& texture_content,
                                  gpu::Extent size, float scale_factor, gpu::ClearColor clear);

/// Where an image that holds `shown` must be drawn again to show the update; all of it when nothing is known of
/// the image, when it is of another size, or when the glyph atlas was reset since.
std::vector<gpu::PixelRect> parts_to_draw(const ShownPicture* shown, const PictureUpdate& update);

/// Records the update into `image` within `parts`, drawing in each only what reaches it, and returns the picture
/// that the image then holds. Within the parts the pixels are those of one pass over the whole image.
ShownPicture record_picture(gpu::CommandEncoder& encoder, const ui_gpu::UiRenderer& renderer,
                            const PictureUpdate& update, std::span<const gpu::PixelRect> parts,
                            const gpu::TextureView& image);

} // namespace corvane::shell
