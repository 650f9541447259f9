#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"

namespace corvane::image {

enum class Format : std::uint8_t { Png, Jpeg, Gif, Bmp, WebP, RadianceHdr };

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::uint64_t pixel_count() const { return std::uint64_t{width} * height; }
    bool operator==(const ImageSize&) const = default;
};

/// Straight-alpha RGBA, 8 bits a channel, rows from the top with no gaps.
struct RgbaImage {
    Bytes pixels;
    ImageSize size;
};

/// Linear RGB, three floats a pixel, rows from the top with no gaps.
struct HdrImage {
    std::vector<float> pixels;
    ImageSize size;
};

} // namespace corvane::image
