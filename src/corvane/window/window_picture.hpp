#pragma once

#include "corvane/window/picture_damage.hpp"

#include <cstdint>
#include <optional>

// The window's picture as last presented, kept in a texture of our own: a frame draws only the parts where it differs
// and copies the whole onto the window's image. On a software device every pixel drawn is dear, and most frames
// change a small part of the window.
//
// What lies under the first texture (the canvas's checker under its tiles) is kept in a second texture, the under
// layer: a damaged part copies it from there and draws only what comes after, unless the under layer changed there
// too. Copies are cheap; each layer of pixels drawn costs a software device as much as the last.
namespace corvane::shell {

struct PictureLayer {
    gpu::Texture texture;
    DamageGrid grid;
};

struct WindowPicture {
    /// What the window shows.
    DamageGrid grid;
    /// Absent while the window's images take no copies, and then every changed frame is drawn whole into them.
    std::optional<gpu::Texture> texture;
    /// The batches before the first texture; absent when the picture starts with a texture or has none.
    std::optional<PictureLayer> under;
    /// The batches drawn last, which keep the textures that the grids' hashes name alive.
    std::vector<ui_gpu::DrawBatch> batches;
    std::uint64_t atlas_resets = 0;
};

/// The damage of one frame is redrawn in at most this many passes.
inline constexpr std::size_t most_damaged_parts = 8;

/// A frame is drawn in part when its damage covers at most one part in this many of the window.
inline constexpr std::uint64_t most_part_of_window_drawn_in_part = 16;

/// What a cleared target and the renderer's frame size stand for in a `DamageGrid`.
std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms);

/// The renderer's last preparation as a picture of `size` physical pixels, and where it differs from `last`.
struct PictureUpdate {
    gpu::Extent size;
    gpu::ClearColor clear{0, 0, 0, 1};
    DamageGrid grid;
    /// Where the picture must be drawn again; empty when it is the same.
    std::vector<gpu::PixelRect> parts;
    /// The batches of the under layer, and where it must be drawn again.
    std::size_t under_batches = 0;
    DamageGrid under_grid;
    std::vector<gpu::PixelRect> under_parts;
};

/// `redraw_all` draws the whole picture again, as does a `last` of another size or of no picture.
PictureUpdate plan_picture_update(const WindowPicture* last, const ui_gpu::UiRenderer& renderer,
                                  const TextureContent& texture_content, gpu::Extent size, float scale_factor,
                                  gpu::ClearColor clear, bool redraw_all);

/// Whether the update is worth drawing in part. Drawing in part pays for a copy of the whole picture onto the
/// window's image, which a software device makes on one thread; a frame that changes much of the window, as a drag
/// or playback does, is drawn whole straight into the image sooner.
bool draws_in_part(const PictureUpdate& update);

/// Records what brings `picture`'s textures to the update, made for it, and then copies the whole onto `image`.
/// Within the parts drawn the pixels are those of one pass over the whole target. `picture` then describes the
/// update; it describes nothing if the recording is not submitted.
void record_picture_update(gpu::CommandEncoder& encoder, WindowPicture& picture, const gpu::Device& device,
                           const ui_gpu::UiRenderer& renderer, const PictureUpdate& update, gpu::TextureFormat format,
                           const gpu::Texture& image);

/// For a window whose images take no copies: records the whole update into `image`, which `picture` then describes.
void record_whole_picture(gpu::CommandEncoder& encoder, WindowPicture& picture, const ui_gpu::UiRenderer& renderer,
                          const PictureUpdate& update, const gpu::TextureView& image);

} // namespace corvane::shell
