#pragma once

#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d/frame_fit.hpp"
#include "corvane_three_d/three_d_frame.hpp"

namespace corvane::three_d_gpu {

using three_d::fit_frame;
using three_d::FrameFit;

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
