#pragma once

#include "corvane_base/result.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d_gpu/gpu_state.hpp"
#include "corvane_three_d_gpu/guarded_target.hpp"

namespace corvane::three_d_gpu {

/// The unit axes of the camera. Looking along +z, right is −x and down is +y.
struct CameraBasis {
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 down;
};

Result<CameraBasis, renderer::RenderError> camera_basis(const three_d::FrameCamera& camera);

/// Draws the frame's 3D part over `target`, which holds the 2D content of `region` and has its size. Uploads the
/// frame's data once per generation and draws its shadow maps once per generation, however many regions follow.
Result<void, renderer::RenderError> render_three_d_passes(ThreeDGpuState& state, const three_d::ThreeDFrame& frame,
                                                          const FrameFit& fit, const gpu::Texture& target,
                                                          const renderer::RenderRegion& region);

} // namespace corvane::three_d_gpu
