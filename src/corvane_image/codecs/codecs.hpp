#pragma once

#include "corvane_image/image.hpp"

// One pair of functions a format. A decoder is given the size that its header reader returned, already checked
// against the caller's limits.
namespace corvane::image {

inline constexpr std::size_t rgba_pixel_bytes = 4;
inline constexpr const char* truncated_file_error = "unexpected end of file";

std::string memory_limit_error(ImageSize size, std::uint64_t max_bytes);

inline RgbaImage transparent_image(ImageSize size) { return {Bytes(size.pixel_count() * rgba_pixel_bytes), size}; }

Result<ImageSize> read_png_size(ByteSpan bytes);
Result<RgbaImage> decode_png(ByteSpan bytes, ImageSize size);

Result<ImageSize> read_jpeg_size(ByteSpan bytes);
Result<RgbaImage> decode_jpeg(ByteSpan bytes, ImageSize size);

Result<ImageSize> read_gif_size(ByteSpan bytes);
Result<RgbaImage> decode_gif(ByteSpan bytes, ImageSize size);

Result<ImageSize> read_bmp_size(ByteSpan bytes);
Result<RgbaImage> decode_bmp(ByteSpan bytes, ImageSize size);

Result<ImageSize> read_webp_size(ByteSpan bytes);
Result<RgbaImage> decode_webp(ByteSpan bytes, ImageSize size);

Result<ImageSize> read_radiance_size(ByteSpan bytes);
Result<HdrImage> decode_radiance(ByteSpan bytes);

} // namespace corvane::image
