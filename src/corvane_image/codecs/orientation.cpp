#include "corvane_image/codecs/orientation.hpp"

#include "corvane_image/codecs/codecs.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace corvane::image {
namespace {

constexpr std::string_view exif_signature{"Exif\0\0", 6};
constexpr std::uint16_t orientation_tag = 0x0112;
constexpr std::uint16_t short_type = 3;
constexpr std::size_t tiff_header_bytes = 8;
constexpr std::size_t ifd_entry_bytes = 12;
constexpr std::size_t png_signature_bytes = 8;
/// Length, type and CRC around a PNG chunk's data.
constexpr std::size_t png_chunk_frame_bytes = 12;
/// "RIFF", the length and "WEBP".
constexpr std::size_t riff_header_bytes = 12;
/// The type and length in front of a RIFF chunk's data.
constexpr std::size_t riff_chunk_header_bytes = 8;

std::uint32_t big_endian_u32(ByteSpan bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t little_endian_u32(ByteSpan bytes) {
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
}

/// The TIFF structure inside the segment, in the byte order its header names.
class TiffReader {
public:
    explicit TiffReader(ByteSpan bytes) : bytes_(bytes) {}

    bool read_byte_order() {
        if (bytes_.size() < tiff_header_bytes) return false;
        const std::string_view order = text_of(bytes_.first(2));
        if (order != "II" && order != "MM") return false;
        little_endian_ = order == "II";
        return read_u16(2) == 42;
    }

    std::optional<std::uint16_t> read_u16(std::size_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < 2) return std::nullopt;
        const std::uint16_t first = bytes_[offset], second = bytes_[offset + 1];
        return static_cast<std::uint16_t>(little_endian_ ? first | second << 8 : first << 8 | second);
    }

    std::optional<std::uint32_t> read_u32(std::size_t offset) const {
        if (offset > bytes_.size()) return std::nullopt;
        const auto low = read_u16(offset + (little_endian_ ? 0 : 2));
        const auto high = read_u16(offset + (little_endian_ ? 2 : 0));
        if (!low || !high) return std::nullopt;
        return std::uint32_t{*high} << 16 | *low;
    }

private:
    ByteSpan bytes_;
    bool little_endian_ = true;
};

/// Where pixel (x, y) of the picture as shown is stored, in a picture stored `width` x `height`.
std::pair<std::size_t, std::size_t> stored_position(Orientation orientation, std::size_t x, std::size_t y,
                                                    std::size_t width, std::size_t height) {
    switch (orientation) {
    case Orientation::Upright: return {x, y};
    case Orientation::Mirrored: return {width - 1 - x, y};
    case Orientation::UpsideDown: return {width - 1 - x, height - 1 - y};
    case Orientation::MirroredUpsideDown: return {x, height - 1 - y};
    case Orientation::Transposed: return {y, x};
    case Orientation::TurnedClockwise: return {y, height - 1 - x};
    case Orientation::Transversed: return {width - 1 - y, height - 1 - x};
    case Orientation::TurnedAnticlockwise: return {width - 1 - y, x};
    }
    return {x, y};
}

bool swaps_sides(Orientation orientation) { return static_cast<std::uint8_t>(orientation) >= 5; }

} // namespace

bool is_exif_segment(ByteSpan app1) { return text_of(app1).starts_with(exif_signature); }

Orientation exif_orientation(ByteSpan app1) {
    if (!is_exif_segment(app1)) return Orientation::Upright;
    return tiff_orientation(app1);
}

Orientation tiff_orientation(ByteSpan bytes) {
    TiffReader tiff(is_exif_segment(bytes) ? bytes.subspan(exif_signature.size()) : bytes);
    if (!tiff.read_byte_order()) return Orientation::Upright;
    const auto first_directory = tiff.read_u32(4);
    const auto entries = first_directory ? tiff.read_u16(*first_directory) : std::nullopt;
    if (!entries) return Orientation::Upright;
    for (std::size_t entry = 0; entry < *entries; ++entry) {
        const std::size_t at = *first_directory + 2 + entry * ifd_entry_bytes;
        const auto tag = tiff.read_u16(at);
        if (!tag) break;
        if (*tag != orientation_tag) continue;
        const auto type = tiff.read_u16(at + 2);
        const auto value = tiff.read_u16(at + 8);
        if (type != short_type || !value || *value < 1 || *value > 8) return Orientation::Upright;
        return static_cast<Orientation>(*value);
    }
    return Orientation::Upright;
}

Orientation png_orientation(ByteSpan bytes) {
    for (std::size_t at = png_signature_bytes; at <= bytes.size() && bytes.size() - at >= png_chunk_frame_bytes;) {
        const std::size_t length = big_endian_u32(bytes.subspan(at));
        const std::string_view type = text_of(bytes.subspan(at + 4, 4));
        if (length > bytes.size() - at - png_chunk_frame_bytes || type == "IEND") break;
        if (type == "eXIf") return tiff_orientation(bytes.subspan(at + 8, length));
        at += png_chunk_frame_bytes + length;
    }
    return Orientation::Upright;
}

Orientation webp_orientation(ByteSpan bytes) {
    if (bytes.size() < riff_header_bytes || text_of(bytes.first(4)) != "RIFF" || text_of(bytes.subspan(8, 4)) != "WEBP")
        return Orientation::Upright;
    for (std::size_t at = riff_header_bytes; at <= bytes.size() && bytes.size() - at >= riff_chunk_header_bytes;) {
        const std::size_t length = little_endian_u32(bytes.subspan(at + 4));
        if (length > bytes.size() - at - riff_chunk_header_bytes) break;
        if (text_of(bytes.subspan(at, 4)) == "EXIF") return tiff_orientation(bytes.subspan(at + 8, length));
        // A chunk of odd length is padded to an even one.
        at += riff_chunk_header_bytes + length + (length & 1);
    }
    return Orientation::Upright;
}

ImageSize oriented_size(ImageSize stored, Orientation orientation) {
    return swaps_sides(orientation) ? ImageSize{stored.height, stored.width} : stored;
}

RgbaImage oriented(RgbaImage stored, Orientation orientation) {
    if (orientation == Orientation::Upright) return stored;
    const std::size_t width = stored.size.width, height = stored.size.height;
    RgbaImage shown = transparent_image(oriented_size(stored.size, orientation));
    const std::size_t shown_width = shown.size.width;
    for (std::size_t y = 0; y < shown.size.height; ++y) {
        for (std::size_t x = 0; x < shown_width; ++x) {
            const auto [sx, sy] = stored_position(orientation, x, y, width, height);
            std::copy_n(&stored.pixels[(sy * width + sx) * rgba_pixel_bytes], rgba_pixel_bytes,
                        &shown.pixels[(y * shown_width + x) * rgba_pixel_bytes]);
        }
    }
    return shown;
}

} // namespace corvane::image
