#pragma once

#include "corvane_image/image.hpp"

#include <vector>

namespace corvane::three_d_gpu {

/// One level of an RGBA8 texture, rows from the top with nothing between them.
struct Rgba8Level {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

/// The two chains of an 8-bit material texture, of equal length, halving until both sides are below 2.
struct MaterialMips {
    /// Averaged in linear light and weighted by alpha, stored sRGB-encoded: colours.
    std::vector<Rgba8Level> color;
    /// Plain byte means: normals, metallic-roughness and occlusion.
    std::vector<Rgba8Level> data;
};

MaterialMips build_material_mips(const image::RgbaImage& image);

} // namespace corvane::three_d_gpu
