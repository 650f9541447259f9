#pragma once

#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_vector/pixmap.hpp"

namespace corvane::renderer {

/// Blurs premultiplied `source` into `output` with the kernel of the blur shader, horizontally and then vertically,
/// rounding to 8 bits between the passes as the shader's textures do. Pixels outside `source` are transparent.
/// On all cores.
void blur_on_processor(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel);

} // namespace corvane::renderer
