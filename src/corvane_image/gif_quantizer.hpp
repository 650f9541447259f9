#pragma once

#include "corvane_image/image.hpp"

#include <array>
#include <optional>
#include <vector>

namespace corvane::image {

inline constexpr int best_gif_quantizer = 1;
inline constexpr int fastest_gif_quantizer = 30;

/// A palette of at most 256 colours for one frame and each pixel's index in it. Pixels of alpha 0 share one
/// transparent index; every other pixel counts as opaque.
struct QuantizedFrame {
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::optional<std::uint8_t> transparent;
    Bytes indices;
};

/// The palette goes where the frame's colours are: the sampled colours are split by their spread, the splits are
/// refined a few times, and every pixel takes its nearest entry. `speed` 1 samples every pixel and refines most, 30
/// samples every 30th and refines once. The result depends only on the pixels, so frames quantise apart, on any
/// thread. Pixels are not dithered: an animation's frames then differ only where the picture does, so nothing
/// shimmers and still areas stay small in the file.
QuantizedFrame quantize_frame(ByteSpan pixels, ImageSize size, int speed);

/// Beyond the pixels and the indices, the most memory `quantize_frame` holds at once for a frame of `size`.
std::uint64_t quantizer_working_bytes(ImageSize size, int speed);

} // namespace corvane::image
