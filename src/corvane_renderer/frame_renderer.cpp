#include "corvane_renderer/frame_renderer.hpp"

#include "corvane_renderer/blur/gpu_blur.hpp"
#include "corvane_renderer/encoding/frame_encoding.hpp"
#include "corvane_renderer/media_track_frames.hpp"
#include "corvane_renderer/pending_releases.hpp"

namespace corvane::renderer {

FrameRenderer::FrameRenderer() = default;
FrameRenderer::FrameRenderer(FrameRenderer&&) noexcept = default;
FrameRenderer& FrameRenderer::operator=(FrameRenderer&&) noexcept = default;
FrameRenderer::~FrameRenderer() = default;

Result<FrameRenderer, RenderError> create_renderer(std::optional<gpu::Device> device, RenderPurpose purpose) {
    FrameRenderer renderer;
    renderer.purpose = purpose;
    renderer.device = std::move(device);
    renderer.text = text_layout::new_text_layout_context();
    renderer.media = make_media_track_frames(purpose);
    return renderer;
}

} // namespace corvane::renderer
