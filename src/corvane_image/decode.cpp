#include "corvane_image/decode.hpp"

#include "corvane_image/codecs/codecs.hpp"
#include "corvane_image/codecs/orientation.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace corvane::image {
namespace {

struct Codec {
    Result<ImageSize> (*read_size)(ByteSpan);
    Result<RgbaImage> (*decode)(ByteSpan, ImageSize);
};

Result<RgbaImage> refuse_radiance(ByteSpan, ImageSize) { return fail("a Radiance HDR image has no 8-bit pixels"); }

/// In the order of `Format`.
constexpr std::array<Codec, 6> codecs{{
    {read_png_size, decode_png},
    {read_jpeg_size, decode_jpeg},
    {read_gif_size, decode_gif},
    {read_bmp_size, decode_bmp},
    {read_webp_size, decode_webp},
    {read_radiance_size, refuse_radiance},
}};

Result<ImageSize> read_size_within(ByteSpan bytes, Format format, const DecodeLimits& limits,
                                   std::uint64_t bytes_per_pixel) {
    const auto size = CORVANE_TRY(read_size(bytes, format));
    if (size.width > limits.max_dimension || size.height > limits.max_dimension) {
        return fail(fmt::format("image size {}x{} exceeds the limit of {} pixels per side", size.width, size.height,
                                limits.max_dimension));
    }
    if (size.pixel_count() > limits.max_bytes / bytes_per_pixel) {
        return fail(memory_limit_error(size, limits.max_bytes));
    }
    return size;
}

} // namespace

std::string memory_limit_error(ImageSize size, std::uint64_t max_bytes) {
    return fmt::format("image size {}x{} exceeds the memory limit of {} bytes", size.width, size.height, max_bytes);
}

std::optional<Format> detect_format(ByteSpan bytes) {
    const std::string_view text = text_of(bytes);
    if (text.starts_with("\x89PNG\r\n\x1a\n")) return Format::Png;
    if (text.starts_with("\xff\xd8\xff")) return Format::Jpeg;
    if (text.starts_with("GIF87a") || text.starts_with("GIF89a")) return Format::Gif;
    if (text.starts_with("BM")) return Format::Bmp;
    if (text.size() >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "WEBP") return Format::WebP;
    if (text.starts_with("#?RADIANCE") || text.starts_with("#?RGBE")) return Format::RadianceHdr;
    return std::nullopt;
}

Result<ImageSize> read_size(ByteSpan bytes, Format format) {
    const auto size = codecs[static_cast<std::size_t>(format)].read_size(bytes);
    if (size && size->pixel_count() == 0) return fail("image has no pixels");
    return size;
}

bool is_stored_turned(ByteSpan bytes, Format format) {
    switch (format) {
    case Format::Jpeg: return jpeg_orientation(bytes) != Orientation::Upright;
    case Format::Png: return png_orientation(bytes) != Orientation::Upright;
    case Format::WebP: return webp_orientation(bytes) != Orientation::Upright;
    case Format::Gif:
    case Format::Bmp:
    case Format::RadianceHdr: break;
    }
    return false;
}

Result<RgbaImage> decode_rgba(ByteSpan bytes, Format format, const DecodeLimits& limits) {
    const auto size = CORVANE_TRY(read_size_within(bytes, format, limits, rgba_pixel_bytes));
    return codecs[static_cast<std::size_t>(format)].decode(bytes, size);
}

Result<HdrImage> decode_radiance_hdr(ByteSpan bytes, const DecodeLimits& limits) {
    CORVANE_TRY(read_size_within(bytes, Format::RadianceHdr, limits, 3 * sizeof(float)));
    return decode_radiance(bytes);
}

} // namespace corvane::image
