#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace corvane::three_d_gpu {

/// Linear RGB in three floats a texel, rows from the top. Equirectangular: the top row looks up (world −y).
struct EnvironmentImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<float> rgb;
};

/// One level of a half-float RGBA texture, rows from the top with nothing between them.
struct HalfFloatLevel {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

inline constexpr std::uint32_t brdf_table_size = 128;
inline constexpr std::uint32_t irradiance_width = 64;
inline constexpr std::uint32_t irradiance_height = 32;

/// The split-sum table of 128 × 128 texels of two half floats: rows are roughness, columns the cosine of the view
/// angle. Computed once per process; every caller gets the same bytes.
std::span<const std::uint8_t> build_integrated_brdf_lut();

/// Bilinear, wrapping around the horizon and clamped at the poles. The image must not be empty.
glm::vec3 sample_environment_bilinear(const EnvironmentImage& image, glm::vec3 direction);

/// Level 0 is the image, level 1 its box-filtered half, and every further level a GGX prefilter of the image at a
/// roughness that grows towards the last, 1 × 1 level.
std::vector<HalfFloatLevel> build_environment_mips(const EnvironmentImage& image);

/// 64 × 32 texels: the cosine-weighted mean radiance around each direction.
HalfFloatLevel build_environment_irradiance(const EnvironmentImage& image);

/// The nearest half float, as its bits.
std::uint16_t to_half(float value);

} // namespace corvane::three_d_gpu
