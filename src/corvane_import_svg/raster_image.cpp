#include "corvane_import_svg/raster_image.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_image/decode.hpp"

#include <fmt/format.h>

namespace corvane::import_svg {
namespace {

std::optional<document::ImageFormat> document_format(image::Format format) {
    switch (format) {
    case image::Format::Png: return document::ImageFormat::Png;
    case image::Format::Jpeg: return document::ImageFormat::Jpeg;
    case image::Format::Gif: return document::ImageFormat::Gif;
    case image::Format::Bmp: return document::ImageFormat::Bmp;
    case image::Format::WebP: return document::ImageFormat::WebP;
    case image::Format::RadianceHdr: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

Result<RasterImage> check_raster_image(Bytes bytes, std::string name) {
    if (bytes.empty()) return fail(std::string("the image file is empty"));
    if (bytes.size() > max_image_file_bytes)
        return fail(fmt::format("image file is {} bytes; the maximum is {}", bytes.size(), max_image_file_bytes));
    const auto detected = image::detect_format(bytes);
    const auto format = detected ? document_format(*detected) : std::nullopt;
    if (!format) return fail(std::string("the file is not a PNG, JPEG, WebP, GIF or BMP image"));
    const auto header = image::read_size(bytes, *detected);
    if (!header) return fail(fmt::format("image data is invalid: {}", header.error()));
    const image::ImageSize size = *header;
    if (size.width < 1 || size.height < 1 || size.width > max_image_side || size.height > max_image_side)
        return fail(
            fmt::format("image is {} × {} pixels; each side must be 1 to {}", size.width, size.height, max_image_side));
    constexpr std::uint64_t bytes_per_pixel = 4;
    if (std::uint64_t{size.width} * size.height * bytes_per_pixel > document::max_decoded_image_bytes)
        return fail(fmt::format("image is {} × {} pixels; a layer can draw at most {} bytes of pixels", size.width,
                                size.height, document::max_decoded_image_bytes));
    // Decoding all of it finds a file that was cut short, which the header alone cannot tell.
    const auto decoded = image::decode_rgba(
        bytes, *detected, {.max_bytes = document::max_decoded_image_bytes, .max_dimension = max_image_side});
    if (!decoded) return fail(fmt::format("image data is invalid: {}", decoded.error()));
    return RasterImage{.name = std::move(name),
                       .bytes = SharedBytes(std::move(bytes)),
                       .width = size.width,
                       .height = size.height,
                       .format = *format};
}

Result<RasterImage> read_raster_image_file(const std::filesystem::path& path) {
    auto bytes = read_file(path, max_image_file_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(
                fmt::format("image file is {} bytes; the maximum is {}", bytes.error().size, max_image_file_bytes));
        return fail(fmt::format("could not read image file: {}", bytes.error().cause.message()));
    }
    const std::string stem = path.stem().string();
    const bool named = utf8::is_valid(stem) && !utf8::is_blank(stem);
    return check_raster_image(std::move(*bytes), named ? stem : std::string("Imported image"));
}

} // namespace corvane::import_svg
