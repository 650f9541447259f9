#pragma once

#include "corvane/window/prepared_picture.hpp"
#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_gpu/device.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"

#include <limits>
#include <optional>
#include <span>

// The frosted glass behind translucent panels: what lies under the panels is drawn into a texture of the surface's
// size, blurred in two passes, and shown under each panel with its rounded corners.
namespace corvane::shell {

/// The id under which the blurred backdrop is registered; no other texture uses it.
inline constexpr ui::TextureId backdrop_texture_id{std::numeric_limits<std::uint64_t>::max()};

struct BackdropTextures {
    gpu::Extent size;
    gpu::Texture source;
    gpu::Texture horizontal;
    gpu::Texture blurred;
    gpu::BindGroup horizontal_group;
    gpu::BindGroup vertical_group;
};

struct BackdropBlur {
    gpu::BindGroupLayout layout;
    gpu::RenderPipeline pipeline;
    gpu::Sampler sampler;
    gpu::Buffer horizontal_uniform;
    gpu::Buffer vertical_uniform;
    gpu::TextureFormat format = gpu::TextureFormat::Bgra8UnormSrgb;
    /// Made by the first frame with blur regions, and again when the surface's size changes.
    std::optional<BackdropTextures> textures;
    /// What the blurred texture shows, with which step and over which content of the textures it shows, so that an
    /// unchanged backdrop is not blurred again.
    std::optional<PreparedPicture> captured;
    float captured_step = 0;
    std::uint64_t captured_content = 0;
};

/// The objects that never change; the textures come later.
BackdropBlur create_backdrop_blur(const gpu::Device& device, gpu::TextureFormat surface_format);

/// Texels between two taps: the largest radius in physical pixels, clamped to 1..96, spread over eight taps.
float backdrop_blur_step(std::span<const editor::BlurRegion> regions, float scale_factor);

/// Regions of one row a few pixels apart share one backdrop.
std::vector<editor::BlurRegion> merge_blur_regions(std::span<const editor::BlurRegion> regions);
/// One texture primitive of the blurred backdrop for each merged region that shows in the viewport.
void append_backdrop_primitives(ui::DrawList& list, std::span<const editor::BlurRegion> regions, ui::UiVec2 viewport);

/// Draws `backdrop` (what the panels cover), blurs it and submits the work, before the frame itself is prepared.
/// `texture_content` changes whenever the textures that the backdrop shows are written. False when the blurred
/// texture already showed this backdrop and nothing was drawn.
Result<bool, ui_gpu::UiRenderError> capture_backdrop(BackdropBlur& blur, ui_gpu::UiRenderer& renderer,
                                                     const gpu::Device& device, gpu::Extent surface_size,
                                                     const ui::DrawList& backdrop,
                                                     std::span<const editor::BlurRegion> regions, ui::UiVec2 viewport,
                                                     float scale_factor, std::uint64_t texture_content);

} // namespace corvane::shell
