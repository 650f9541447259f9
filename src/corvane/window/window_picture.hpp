#pragma once

#include "corvane/window/picture_damage.hpp"

#include <optional>

// The window's picture as last presented, kept in a texture of our own: a frame draws only the parts where it differs
// and copies the whole onto the window's image. On a software device every pixel drawn is dear, and most frames
// change a small part of the window.
namespace corvane::shell {

struct WindowPicture {
    /// Absent while the window's images take no copies, and then every frame is drawn whole into them.
    std::optional<gpu::Texture> texture;
    DamageGrid grid;
    /// The batches drawn last, which keep the textures that the grid's hashes name alive.
    std::vector<ui_gpu::DrawBatch> batches;
    std::uint64_t atlas_resets = 0;
};

/// The damage of one frame is redrawn in at most this many passes.
inline constexpr std::size_t most_damaged_parts = 8;

/// What a cleared target and the renderer's frame size stand for in a `DamageGrid`.
std::uint64_t picture_background(gpu::ClearColor clear, const ui_gpu::FrameUniforms& uniforms);

/// One pass into `target` for each part, cleared to `clear` there, in which all of the renderer's prepared batches
/// are drawn. Within the parts the pixels are those of one pass over the whole target.
void draw_parts(gpu::CommandEncoder& encoder, const ui_gpu::UiRenderer& renderer, const gpu::TextureView& target,
                std::span<const gpu::PixelRect> parts, gpu::ClearColor clear);

} // namespace corvane::shell
