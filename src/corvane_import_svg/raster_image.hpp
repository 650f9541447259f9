#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/types/entity.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

// Raster images as the editor takes them: a whole file, checked down to its last pixel before anything is added.
namespace corvane::import_svg {

inline constexpr std::uint64_t max_image_file_bytes = std::uint64_t{128} << 20;
inline constexpr std::uint32_t max_image_side = 16384;

struct RasterImage {
    std::string name;
    SharedBytes bytes; ///< The encoded file, unchanged.
    std::uint32_t width = 0, height = 0;
    document::ImageFormat format = document::ImageFormat::Png;
};

/// PNG, JPEG, WebP, GIF (its first frame) or BMP, by the file's own first bytes, 1 to 16384 pixels a side.
Result<RasterImage> check_raster_image(Bytes bytes, std::string name);

/// Named after the file's stem, or "Imported image" when that is not UTF-8 text.
Result<RasterImage> read_raster_image_file(const std::filesystem::path& path);

} // namespace corvane::import_svg
