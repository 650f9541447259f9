#pragma once

#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d/three_d_frame.hpp"

namespace corvane::three_d_gpu {

/// The frame's fitted place in the raster: the 3D view covers the project frame scaled uniformly into the raster,
/// as the 2D content is, so that an output of another aspect neither stretches nor squeezes it.
struct FrameFit {
    /// In raster pixels: where the project frame's top-left corner lands, and its scaled size.
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};

/// The scale of the 2D content: the largest that fits the frame into the raster, anchored where the frame's
/// corner lands.
FrameFit fit_frame(glm::vec2 frame_origin, glm::vec2 frame_size, renderer::PixelSize raster);

/// A region grown by the guard on every side where the raster goes on, in raster pixels.
struct GuardedTarget {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const GuardedTarget&) const = default;
};

/// How far, in raster pixels, glass may pull the scene behind it across the image. `raster_extent` is the larger
/// side of the fitted frame.
std::uint32_t refraction_reach(const three_d::ThreeDFrame& frame, double raster_extent);

/// The margin that the screen-space effects need around a region so that its pixels match a whole-frame render:
/// at least 10 and even.
std::uint32_t guard_width(const document::RenderSettings3d& settings, std::uint32_t refraction);

GuardedTarget guarded_target(const renderer::RenderRegion& region, std::uint32_t guard, std::uint32_t max_side);

} // namespace corvane::three_d_gpu
