#pragma once

#include "corvane_document/types/material_3d.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <cstdint>
#include <optional>

namespace corvane::three_d {

/// A batch of indices [first_index, end of the index list) with the material's six texture slots and the
/// environment; none when the range is empty.
std::optional<DrawBatch> material_batch(const ThreeDFrame& frame, std::uint32_t first_index,
                                        const document::Material3d& material);

/// Reorders the triangles inside each transmissive batch from far to near along the camera's view.
void order_transmissive_triangles(ThreeDFrame& frame);

/// True when `a` must be drawn before `b`: it lies farther along the camera's view. For a stable sort of the
/// transmissive batches.
bool compare_batches_far_to_near(const ThreeDFrame& frame, const DrawBatch& a, const DrawBatch& b);

} // namespace corvane::three_d
