#pragma once

#include "corvane_vector/scene_item.hpp"

namespace corvane::vector {

/// Writes one byte for each pixel of `area`: how much of it the blurred rectangle covers under `transform`.
void blurred_rectangle_coverage(const BlurredRectangleItem& item, const Affine& transform, const PixelRect& area,
                                std::uint8_t* coverage, std::ptrdiff_t stride);

} // namespace corvane::vector
