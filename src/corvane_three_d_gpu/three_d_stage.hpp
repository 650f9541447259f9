#pragma once

#include "corvane_renderer/three_d_stage.hpp"
#include "corvane_three_d_gpu/gpu_state.hpp"

#include <memory>

namespace corvane::three_d_gpu {

/// The 3D renderer for a `FrameRenderer`: builds each frame's 3D part on the processor, keeping geometry that did
/// not change, and draws it on the renderer's device. Its GPU objects are made on the first frame with 3D content.
std::unique_ptr<renderer::ThreeDStage> make_three_d_stage();

/// Draws `region` of a frame that such a stage built over what `target` holds, with `state`'s device.
Result<void, renderer::RenderError> render_staged_frame(ThreeDGpuState& state, const renderer::ThreeDFrame& frame,
                                                        const gpu::Texture& target,
                                                        const renderer::RenderRegion& region);

} // namespace corvane::three_d_gpu
