#pragma once

#include "corvane_renderer/render_error.hpp"

#include <glm/vec2.hpp>

namespace corvane::three_d {

/// The frame's fitted place in the raster: the 3D view covers the project frame scaled uniformly into the raster,
/// as the 2D content is, so that an output of another aspect neither stretches nor squeezes it.
struct FrameFit {
    /// In raster pixels: where the project frame's top-left corner lands, and its scaled size.
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};

/// The scale of the 2D content: the largest that fits the frame into the raster. The frame's corner is the origin
/// of project space wherever the frame lies on the board, so it lands on the raster's corner.
FrameFit fit_frame(glm::vec2 frame_size, renderer::PixelSize raster);

} // namespace corvane::three_d
