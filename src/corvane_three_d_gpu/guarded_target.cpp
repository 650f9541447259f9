#include "corvane_three_d_gpu/guarded_target.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::three_d_gpu {
namespace {

// As the bloom blur shader has them: the widest step of its five taps, in texels, and their spread, in steps.
constexpr double widest_folded_bloom_step = 1.5;
constexpr double folded_bloom_sigma = 1.63689;

std::uint32_t ceil_pixels(float value) {
    if (!(value > 0.0f)) return 0;
    const double rounded = std::ceil(double{value});
    return rounded >= double{std::numeric_limits<std::uint32_t>::max()} ? std::numeric_limits<std::uint32_t>::max()
                                                                        : static_cast<std::uint32_t>(rounded);
}

std::uint32_t plus_two(std::uint32_t value) {
    return value > std::numeric_limits<std::uint32_t>::max() - 2 ? value : value + 2;
}

/// One axis of the guarded target: `start` and `length` of the region inside a raster of `extent`.
std::pair<std::uint32_t, std::uint32_t> guard_axis(std::uint32_t start, std::uint32_t length, std::uint32_t extent,
                                                   std::uint32_t guard, std::uint32_t max_side) {
    const std::uint64_t region_end = std::uint64_t{start} + length;
    const std::uint64_t unlimited_end =
        std::min<std::uint64_t>(region_end + guard, std::numeric_limits<std::uint32_t>::max());
    std::uint64_t end = std::min<std::uint64_t>(unlimited_end, extent);
    if (unlimited_end < extent && end % 2 == 1) ++end;
    std::uint64_t begin = start > guard ? start - guard : 0;
    begin -= begin % 2;
    if (end - begin > max_side) {
        const std::uint64_t excess = end - begin - max_side;
        end = std::max(region_end, end > excess ? end - excess : 0);
        begin = end > max_side ? end - max_side : 0;
    }
    return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
}

} // namespace

std::uint32_t refraction_reach(const three_d::ThreeDFrame& frame, double raster_extent) {
    std::uint32_t reach = 0;
    for (const three_d::DrawBatch& batch : frame.draw_batches) {
        if (!batch.is_transmissive() || batch.index_count == 0 || batch.first_index >= frame.indices.size()) continue;
        const std::uint32_t vertex = frame.indices[batch.first_index];
        if (vertex >= frame.vertices.size()) continue;
        const three_d::VertexInput& first = frame.vertices[vertex];
        const double roughness = std::clamp(double{first.material.y}, 0.0, 1.0);
        const double thickness = std::max(double{first.optical.w}, 0.0);
        const double pixels = std::min(thickness * 0.01, 8.0) + roughness * roughness * 10.0 +
                              std::clamp(thickness * 0.0003 + 0.006, 0.006, 0.12) * raster_extent + 2.0;
        const double rounded = std::ceil(pixels);
        if (!(rounded < double{std::numeric_limits<std::uint32_t>::max()})) {
            return std::numeric_limits<std::uint32_t>::max();
        }
        reach = std::max(reach, static_cast<std::uint32_t>(rounded));
    }
    return reach;
}

std::uint32_t guard_width(const document::RenderSettings3d& settings, std::uint32_t refraction) {
    std::uint32_t guard = 0;
    if (settings.bloom_enabled && settings.bloom_intensity > 0 && settings.bloom_radius > 0) {
        guard = plus_two(ceil_pixels(settings.bloom_radius));
        // A blur too wide for its five taps gathers out to three deviations instead, on the half-size image, with
        // a texel for the bright pass.
        const double step = double{settings.bloom_radius} / 8;
        if (step > widest_folded_bloom_step) {
            const auto reach = static_cast<float>(2 * (3 * folded_bloom_sigma * step + 1));
            guard = std::max(guard, plus_two(ceil_pixels(reach)));
        }
    }
    if (settings.depth_of_field_enabled) guard = std::max(guard, plus_two(ceil_pixels(settings.depth_of_field_radius)));
    guard = std::max(guard,
                     plus_two(std::max(ceil_pixels(settings.chromatic_aberration), ceil_pixels(settings.pixel_size))));
    if (settings.screen_space_reflections) guard = std::max(guard, 66u);
    if (settings.screen_space_global_illumination) {
        guard = std::max(guard, plus_two(ceil_pixels(settings.global_illumination_radius)));
    }
    guard = std::max({guard, refraction, 9u});
    return guard % 2 == 0 ? guard : (guard == std::numeric_limits<std::uint32_t>::max() ? guard - 1 : guard + 1);
}

GuardedTarget guarded_target(const renderer::RenderRegion& region, std::uint32_t guard, std::uint32_t max_side) {
    const auto [x, width] = guard_axis(region.origin.x, region.size.width, region.full_size.width, guard, max_side);
    const auto [y, height] = guard_axis(region.origin.y, region.size.height, region.full_size.height, guard, max_side);
    return {x, y, width, height};
}

} // namespace corvane::three_d_gpu
