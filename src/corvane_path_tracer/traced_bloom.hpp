#pragma once

#include "corvane_path_tracer/traced_image.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace corvane::path_tracer {

/// The light that bloom spreads from the bright parts of a traced image into every pixel, linear and before
/// exposure, as the raster path makes it of its 3D layer: from the radiance weighted by coverage, at half size, the
/// share of each colour by which its brightest channel passes the threshold, blurred along each axis by a Gaussian of
/// the radius and scaled by the intensity. Empty when the bloom shows nothing.
std::vector<glm::vec3> bloom_of(const std::vector<TracedPixel>& image, std::uint32_t width, std::uint32_t height,
                                const TracedBloom& bloom);

} // namespace corvane::path_tracer
