#include "corvane_renderer/render_error.hpp"

#include "corvane_base/overloaded.hpp"

#include <fmt/format.h>

namespace corvane::renderer {

std::string format_render_error(const RenderError& error) {
    using namespace render_errors;
    return match(
        error,
        [](const InvalidSize& size) {
            return fmt::format("render size must be non-zero, got {}x{}", size.width, size.height);
        },
        [](const TextureSizeExceeded& size) {
            return fmt::format("render size {}x{} exceeds the GPU texture limit of {}", size.width, size.height,
                               size.maximum);
        },
        [](const InvalidRenderRegion& region) {
            return fmt::format("render region origin ({}, {}) with size {}x{} is outside the full {}x{} raster",
                               region.origin.x, region.origin.y, region.size.width, region.size.height,
                               region.full_size.width, region.full_size.height);
        },
        [](const RenderRegionSizeMismatch& sizes) {
            return fmt::format("render region uses a {}x{} raster but the prepared frame is {}x{}",
                               sizes.requested.width, sizes.requested.height, sizes.prepared.width,
                               sizes.prepared.height);
        },
        [](const InvalidRayTracingSettings& settings) {
            return fmt::format(
                "ray tracing requires 1..=1024 samples and 1..=16 bounces, got {} samples and {} bounces",
                settings.samples_per_pixel, unsigned{settings.max_bounces});
        },
        [](const RayTracingCancelled&) { return std::string("ray tracing was cancelled"); },
        [](const Initialization& failure) { return "renderer initialization failed: " + failure.message; },
        [](const Rendering& failure) { return "render failed: " + failure.message; },
        [](const Readback& failure) { return "GPU readback failed: " + failure.message; },
        [](const Encoding& failure) { return "image encoding failed: " + failure.message; });
}

} // namespace corvane::renderer
