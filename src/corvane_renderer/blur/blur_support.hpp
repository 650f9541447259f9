#pragma once

#include <algorithm>
#include <cmath>

namespace corvane::renderer {

/// The widest kernel reaches this many pixels on each side.
inline constexpr int max_blur_support = 96;

struct BlurKernel {
    float sigma = 0.5f;
    /// The farthest tap, in pixels.
    int support = 2;
};

/// A blur radius becomes a standard deviation of half of it, at least half a pixel, cut off at three deviations.
inline BlurKernel blur_kernel(float radius) {
    const float sigma = std::isnan(radius) ? 0.5f : std::max(radius * 0.5f, 0.5f);
    const float reach = std::ceil(std::min(sigma * 3, float{max_blur_support}));
    return {sigma, std::clamp(static_cast<int>(reach), 1, max_blur_support)};
}

} // namespace corvane::renderer
