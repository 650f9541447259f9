#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace corvane::path_tracer {

/// Colours of 3D vertices and lights are sRGB-encoded; the tracer works in linear light, as the raster path does.
inline float srgb_to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

inline glm::vec3 srgb_to_linear(glm::vec3 c) { return {srgb_to_linear(c.x), srgb_to_linear(c.y), srgb_to_linear(c.z)}; }

} // namespace corvane::path_tracer
