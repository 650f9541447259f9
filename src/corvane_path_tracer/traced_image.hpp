#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/render_settings_3d.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d/frame_fit.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace corvane::path_tracer {

/// One traced pixel: linear radiance before exposure, the share of samples that met 3D geometry (weighted by its
/// alpha), and the depth, normal and base colour of the first hit.
struct TracedPixel {
    glm::vec3 radiance{0.0f};
    float coverage = 0;
    float depth = 0;
    glm::vec3 normal{0.0f};
    /// Linear, with the surface's textures.
    glm::vec3 albedo{0.0f};
};

/// Smooths the radiance with an edge-aware filter guided by depth, normal, base colour and luminance; fewer samples,
/// more passes. The base colour keeps a texture's drawing from being smeared over its neighbours.
void denoise_path_traced_rows(std::vector<TracedPixel>& image, std::uint32_t width, std::uint32_t height,
                              std::uint32_t samples_per_pixel);

/// The raster path's bloom, as its settings ask for it; no intensity or no radius makes none.
struct TracedBloom {
    float threshold = 1;
    float intensity = 0;
    float radius = 0;
    bool shows() const { return intensity > 0 && radius > 0; }
};

/// How the raster path finishes its 3D layer, which finishes the traced one too: bloom and exposure, then the tone
/// curve, then the grading of the tone-mapped colour. The defaults change nothing.
struct TracedLook {
    TracedBloom bloom;
    float exposure_stops = 0;
    float hue_degrees = 0;
    float saturation = 1;
    float contrast = 1;
    float vignette = 0;
    float brightness = 0;
    float noise = 0;
    /// Where the 3D view lies in the output; the vignette and the grain are laid out on it.
    three_d::FrameFit fit{0, 0, 0, 0};
};

TracedLook traced_look(const document::RenderSettings3d& settings, three_d::FrameFit fit);

/// Exposes, tone-maps, grades and encodes the traced pixels and lays them over `base` where they cover it, and the
/// light their bloom spreads over it wherever that reaches.
Result<renderer::RgbaFrame, renderer::RenderError>
composite_path_traced_image(renderer::RgbaFrame base, std::vector<TracedPixel> image, const TracedLook& look);

} // namespace corvane::path_tracer
