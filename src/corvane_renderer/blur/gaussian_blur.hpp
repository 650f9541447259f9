#pragma once

#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_vector/pixmap.hpp"

namespace corvane::renderer {

/// The vector instructions that the processor's blur works with. Each set gives the same pixels.
enum class BlurInstructions : std::uint8_t { Plain, Avx2, Avx512 };
/// The widest set that this processor has.
BlurInstructions widest_blur_instructions();

/// Blurs premultiplied `source` into `output` with the kernel of the blur shader, horizontally and then vertically,
/// rounding to 8 bits between the passes as the shader's textures do. Pixels outside `source` are transparent.
/// On all cores.
void blur_on_processor(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel,
                       BlurInstructions instructions = widest_blur_instructions());

} // namespace corvane::renderer
