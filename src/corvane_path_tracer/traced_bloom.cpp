#include "corvane_path_tracer/traced_bloom.hpp"

#include <glm/common.hpp>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace corvane::path_tracer {
namespace {

// As the raster path's bloom shaders have them: up to this step, in texels, five bilinear taps fold nine weights of
// a Gaussian; wider ones gather the same spread from taps a texel apart, out to three deviations.
constexpr float widest_folded_step = 1.5f;
constexpr float folded_sigma = 1.63689f;
constexpr int most_wide_taps = 64;
/// The blur's step along an axis, in half-size texels, per unit of radius.
constexpr float step_per_radius = 0.125f;
constexpr float min_brightness = 0.0001f;

/// Runs `row` for every row on all cores; each row's values depend on nothing but the source.
template <typename Row>
void each_row(std::uint32_t height, const Row& row) {
    tbb::parallel_for(std::uint32_t{0}, height, [&](std::uint32_t y) { row(y); });
}

/// An image of linear colours, read with clamped bilinear filtering as the raster path's sampler reads its targets.
struct Plane {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<glm::vec3> texels;

    const glm::vec3& at(std::int64_t x, std::int64_t y) const {
        x = std::clamp<std::int64_t>(x, 0, width - 1);
        y = std::clamp<std::int64_t>(y, 0, height - 1);
        return texels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }

    /// At a position in texels, texel centres lying at halves.
    glm::vec3 sample(float x, float y) const {
        const float px = x - 0.5f, py = y - 0.5f;
        const float x0 = std::floor(px), y0 = std::floor(py);
        const float fx = px - x0, fy = py - y0;
        const auto ix = static_cast<std::int64_t>(x0), iy = static_cast<std::int64_t>(y0);
        const glm::vec3 top = glm::mix(at(ix, iy), at(ix + 1, iy), fx);
        const glm::vec3 bottom = glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), fx);
        return glm::mix(top, bottom, fy);
    }

    /// At a texel's centre moved by `offset` texels.
    glm::vec3 sample_from(std::uint32_t x, std::uint32_t y, glm::vec2 offset) const {
        return sample(static_cast<float>(x) + 0.5f + offset.x, static_cast<float>(y) + 0.5f + offset.y);
    }
};

/// The bright pass at half size: a tent of the source around each texel, kept by how far its brightest channel
/// passes the threshold.
Plane bright_parts(const Plane& source, float threshold) {
    Plane half{std::max((source.width + 1) / 2, 1u), std::max((source.height + 1) / 2, 1u), {}};
    half.texels.resize(std::size_t{half.width} * half.height);
    const float sx = float(source.width) / float(half.width), sy = float(source.height) / float(half.height);
    each_row(half.height, [&](std::uint32_t y) {
        for (std::uint32_t x = 0; x < half.width; ++x) {
            const float cx = (float(x) + 0.5f) * sx, cy = (float(y) + 0.5f) * sy;
            const glm::vec3 color =
                (4.0f * source.sample(cx, cy) + source.sample(cx - 1, cy - 1) + source.sample(cx + 1, cy - 1) +
                 source.sample(cx - 1, cy + 1) + source.sample(cx + 1, cy + 1)) /
                8.0f;
            const float brightness = std::max({color.r, color.g, color.b});
            half.texels[std::size_t{y} * half.width + x] =
                color * std::max(brightness - threshold, 0.0f) / std::max(brightness, min_brightness);
        }
    });
    return half;
}

struct Tap {
    float offset;
    float weight;
};

/// The blur's taps along one axis for a step of `step` texels, their weights summing to 1.
std::vector<Tap> taps_for(float step) {
    if (step <= widest_folded_step) {
        return {{0, 0.227027f},
                {1.384615f * step, 0.316216f},
                {-1.384615f * step, 0.316216f},
                {3.230769f * step, 0.070270f},
                {-3.230769f * step, 0.070270f}};
    }
    const float sigma = folded_sigma * step;
    const int count = std::min(static_cast<int>(std::ceil(3 * sigma)), most_wide_taps);
    const float spacing = 3 * sigma / static_cast<float>(count);
    std::vector<Tap> taps{{0, 1}};
    float total = 1;
    for (int i = 1; i <= count; ++i) {
        const float x = static_cast<float>(i) * spacing;
        const float weight = std::exp(-0.5f * (x / sigma) * (x / sigma));
        taps.push_back({x, weight});
        taps.push_back({-x, weight});
        total += 2 * weight;
    }
    for (Tap& tap : taps) tap.weight /= total;
    return taps;
}

Plane blurred(const Plane& source, glm::vec2 axis, const std::vector<Tap>& taps) {
    Plane out{source.width, source.height, std::vector<glm::vec3>(source.texels.size())};
    each_row(source.height, [&](std::uint32_t y) {
        for (std::uint32_t x = 0; x < source.width; ++x) {
            glm::vec3 sum{0.0f};
            for (const Tap& tap : taps) sum += tap.weight * source.sample_from(x, y, axis * tap.offset);
            out.texels[std::size_t{y} * out.width + x] = sum;
        }
    });
    return out;
}

} // namespace

std::vector<glm::vec3> bloom_of(const std::vector<TracedPixel>& image, std::uint32_t width, std::uint32_t height,
                                const TracedBloom& bloom) {
    if (!bloom.shows() || width == 0 || height == 0 || image.size() != std::size_t{width} * height) return {};
    Plane exposed{width, height, std::vector<glm::vec3>(image.size())};
    bool bright = false;
    for (std::size_t i = 0; i < image.size(); ++i) {
        const glm::vec3 c = image[i].radiance * std::clamp(image[i].coverage, 0.0f, 1.0f);
        // NaN counts as black, as in the tone curve.
        exposed.texels[i] = glm::vec3(c.r > 0 ? c.r : 0, c.g > 0 ? c.g : 0, c.b > 0 ? c.b : 0);
        bright = bright || std::max({c.r, c.g, c.b}) > bloom.threshold;
    }
    if (!bright) return {};

    const std::vector<Tap> taps = taps_for(bloom.radius * step_per_radius);
    const Plane spread = blurred(blurred(bright_parts(exposed, bloom.threshold), {1, 0}, taps), {0, 1}, taps);
    std::vector<glm::vec3> light(image.size());
    const float sx = float(spread.width) / float(width), sy = float(spread.height) / float(height);
    each_row(height, [&](std::uint32_t y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            light[std::size_t{y} * width + x] =
                spread.sample((float(x) + 0.5f) * sx, (float(y) + 0.5f) * sy) * bloom.intensity;
        }
    });
    return light;
}

} // namespace corvane::path_tracer
