#pragma once

#include "corvane_three_d_gpu/gpu_state.hpp"

namespace corvane::three_d_gpu {

/// The cached set of a guarded size, made when missing. At most four sets are kept: a miss beyond them drops all.
ThreeDTargetSet& target_set(ThreeDGpuState& state, gpu::Extent size);

/// Made on the first frame with temporal accumulation for the set.
TemporalHistory& ensure_history(ThreeDGpuState& state, ThreeDTargetSet& set);

} // namespace corvane::three_d_gpu
