#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::renderer {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelOrigin {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const PixelOrigin&) const = default;
};

/// The part of a prepared frame's raster that one render produces; `size` is also the size of the target.
struct RenderRegion {
    PixelSize full_size;
    PixelOrigin origin;
    PixelSize size;

    static RenderRegion whole(PixelSize size) { return {size, {}, size}; }
    bool operator==(const RenderRegion&) const = default;
};

namespace render_errors {

struct InvalidSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const InvalidSize&) const = default;
};
struct TextureSizeExceeded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t maximum = 0;
    bool operator==(const TextureSizeExceeded&) const = default;
};
struct InvalidRenderRegion {
    PixelSize full_size;
    PixelOrigin origin;
    PixelSize size;
    bool operator==(const InvalidRenderRegion&) const = default;
};
struct RenderRegionSizeMismatch {
    PixelSize prepared;
    PixelSize requested;
    bool operator==(const RenderRegionSizeMismatch&) const = default;
};
struct InvalidRayTracingSettings {
    std::uint16_t samples_per_pixel = 0;
    std::uint8_t max_bounces = 0;
    bool operator==(const InvalidRayTracingSettings&) const = default;
};
struct RayTracingCancelled {
    bool operator==(const RayTracingCancelled&) const = default;
};
/// The GPU could not be obtained.
struct Initialization {
    std::string message;
    bool operator==(const Initialization&) const = default;
};
struct Rendering {
    std::string message;
    bool operator==(const Rendering&) const = default;
};
struct Readback {
    std::string message;
    bool operator==(const Readback&) const = default;
};
struct Encoding {
    std::string message;
    bool operator==(const Encoding&) const = default;
};

} // namespace render_errors

/// Why a frame could not be rendered. The order of the alternatives is their code.
using RenderError =
    std::variant<render_errors::InvalidSize, render_errors::TextureSizeExceeded, render_errors::InvalidRenderRegion,
                 render_errors::RenderRegionSizeMismatch, render_errors::InvalidRayTracingSettings,
                 render_errors::RayTracingCancelled, render_errors::Initialization, render_errors::Rendering,
                 render_errors::Readback, render_errors::Encoding>;

/// The sentence that export and the window show.
std::string format_render_error(const RenderError& error);

} // namespace corvane::renderer
