#pragma once

#include "corvane_base/result.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d_gpu/gpu_state.hpp"

namespace corvane::three_d_gpu {

/// Brings the caches up to date with the frame before its passes: text surfaces drawn once per generation, textures
/// decoded once while referenced, the lookup table uploaded once, and one material bind group per texture key.
/// On failure what was completed before stays cached.
Result<void, renderer::RenderError> prepare_three_d_resources(ThreeDGpuState& state, const three_d::ThreeDFrame& frame);

} // namespace corvane::three_d_gpu
