#include "corvane_renderer/blur/gaussian_blur.hpp"

#include <tbb/parallel_for.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace corvane::renderer {
namespace {

using vector::pixel_bytes;
using vector::PixelRect;

constexpr int weight_bits = 15;
constexpr std::int32_t weight_total = 1 << weight_bits;
constexpr std::int32_t rounding = weight_total / 2;

/// The taps from the centre outwards, in fixed point, summing to exactly one over both sides.
std::vector<std::int32_t> fixed_weights(const BlurKernel& kernel) {
    const double sigma = std::max(kernel.sigma, 0.001f);
    std::vector<double> weights(kernel.support + 1);
    double total = 0;
    for (int offset = 0; offset <= kernel.support; ++offset) {
        weights[offset] = std::exp(-0.5 * offset * offset / (sigma * sigma));
        total += offset == 0 ? weights[offset] : 2 * weights[offset];
    }
    std::vector<std::int32_t> fixed(weights.size());
    std::int32_t sides = 0;
    for (int offset = 1; offset <= kernel.support; ++offset) {
        fixed[offset] = static_cast<std::int32_t>(std::lround(weights[offset] / total * weight_total));
        sides += 2 * fixed[offset];
    }
    fixed[0] = weight_total - sides;
    return fixed;
}

/// `output[i]` = the weighted sum of the bytes around `centre[i]`, `step` bytes apart on each side.
[[gnu::target_clones("avx2", "default")]] void convolve(const std::uint8_t* centre, std::ptrdiff_t step,
                                                        std::span<const std::int32_t> weights, std::int32_t* sums,
                                                        std::uint8_t* output, std::size_t count) {
    const std::int32_t middle = weights[0];
    for (std::size_t i = 0; i < count; ++i) sums[i] = middle * centre[i] + rounding;
    for (std::size_t offset = 1; offset < weights.size(); ++offset) {
        const std::int32_t weight = weights[offset];
        const std::uint8_t* after = centre + step * static_cast<std::ptrdiff_t>(offset);
        const std::uint8_t* before = centre - step * static_cast<std::ptrdiff_t>(offset);
        for (std::size_t i = 0; i < count; ++i) sums[i] += weight * (after[i] + before[i]);
    }
    for (std::size_t i = 0; i < count; ++i) output[i] = static_cast<std::uint8_t>(sums[i] >> weight_bits);
}

/// A copy of `source` with transparent pixels around it, so that every tap reads memory.
struct PaddedPixels {
    PaddedPixels(const vector::PixmapView& source, const PixelRect& area) : area(area), pixels(area) {
        std::memset(pixels.bytes().data(), 0, pixels.bytes().size());
        vector::copy_pixels(source, pixels.view());
    }
    PixelRect area;
    vector::Pixmap pixels;
};

constexpr std::int64_t rows_per_task = 8;

} // namespace

void blur_on_processor(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel) {
    const PixelRect out = output.area;
    if (out.is_empty()) return;
    const std::int64_t support = kernel.support;
    const std::vector<std::int32_t> weights = fixed_weights(kernel);
    const std::size_t row_bytes = static_cast<std::size_t>(out.width()) * pixel_bytes;

    // Horizontally, into the rows that the vertical pass reads.
    const PaddedPixels padded(source, {out.x0 - support, out.y0 - support, out.x1 + support, out.y1 + support});
    const vector::Pixmap across(padded.area.intersected({out.x0, padded.area.y0, out.x1, padded.area.y1}));
    const PixelRect rows =
        source.area.intersected({out.x0 - support, out.y0 - support, out.x1 + support, out.y1 + support});
    std::memset(across.bytes().data(), 0, across.bytes().size());
    tbb::parallel_for(
        std::max(rows.y0, out.y0 - support), std::min(rows.y1, out.y1 + support), rows_per_task,
        [&](std::int64_t top) {
            std::vector<std::int32_t> sums(row_bytes);
            const std::int64_t bottom = std::min({top + rows_per_task, rows.y1, out.y1 + support});
            for (std::int64_t y = top; y < bottom; ++y) {
                convolve(padded.pixels.view().at(out.x0, y), pixel_bytes, weights, sums.data(),
                         across.view().at(out.x0, y), row_bytes);
            }
        },
        tbb::simple_partitioner());

    // Then vertically.
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(across.view().stride);
    tbb::parallel_for(
        out.y0, out.y1, rows_per_task,
        [&](std::int64_t top) {
            std::vector<std::int32_t> sums(row_bytes);
            for (std::int64_t y = top; y < std::min(top + rows_per_task, out.y1); ++y) {
                convolve(across.view().at(out.x0, y), stride, weights, sums.data(), output.at(out.x0, y), row_bytes);
            }
        },
        tbb::simple_partitioner());
}

} // namespace corvane::renderer
