#pragma once

#include "corvane_base/bytes.hpp"

#include <string_view>

namespace corvane::test {

/// The TIFF structure of EXIF metadata whose first directory holds a thumbnail-less entry or two and the orientation
/// `value`, in Intel ("II") or Motorola ("MM") byte order.
inline Bytes exif_tiff(std::uint16_t value, std::string_view order = "II") {
    const bool little = order == "II";
    Bytes tiff(order.begin(), order.end());
    const auto put = [&](std::uint32_t number, int bytes) {
        for (int index = 0; index < bytes; ++index) {
            const int shift = 8 * (little ? index : bytes - 1 - index);
            tiff.push_back(static_cast<std::uint8_t>(number >> shift));
        }
    };
    put(42, 2);
    put(8, 4); // The first directory follows the header.
    put(2, 2);
    // An X resolution of type RATIONAL before the orientation, which a reader must step over.
    put(0x011a, 2), put(5, 2), put(1, 4), put(38, 4);
    put(0x0112, 2), put(3, 2), put(1, 4), put(value, 2), put(0, 2);
    put(0, 4);
    put(72, 4), put(1, 4);
    return tiff;
}

/// A JPEG file with an EXIF segment right after its start, as cameras write one, holding `exif_tiff`.
inline Bytes with_exif_orientation(const Bytes& jpeg, std::uint16_t value, std::string_view order = "II") {
    const Bytes tiff = exif_tiff(value, order);
    const std::string_view signature{"Exif\0\0", 6};
    Bytes segment{0xff, 0xe1};
    const std::size_t length = 2 + signature.size() + tiff.size();
    segment.push_back(static_cast<std::uint8_t>(length >> 8));
    segment.push_back(static_cast<std::uint8_t>(length));
    segment.insert(segment.end(), signature.begin(), signature.end());
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    Bytes file(jpeg.begin(), jpeg.begin() + 2);
    file.insert(file.end(), segment.begin(), segment.end());
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

inline void put_big_endian_u32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put_little_endian(Bytes& bytes, std::uint32_t value, int count) {
    for (int index = 0; index < count; ++index) bytes.push_back(static_cast<std::uint8_t>(value >> 8 * index));
}

/// A PNG file with an eXIf chunk after its header, holding `exif_tiff` with its CRC.
inline Bytes with_png_exif(const Bytes& png, std::uint16_t value) {
    constexpr std::size_t after_header = 8 + 12 + 13;
    Bytes chunk{'e', 'X', 'I', 'f'};
    const Bytes tiff = exif_tiff(value, "MM");
    chunk.insert(chunk.end(), tiff.begin(), tiff.end());
    std::uint32_t crc = 0xffffffff;
    for (const std::uint8_t byte : chunk) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    Bytes file(png.begin(), png.begin() + after_header);
    put_big_endian_u32(file, static_cast<std::uint32_t>(tiff.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    put_big_endian_u32(file, ~crc);
    file.insert(file.end(), png.begin() + after_header, png.end());
    return file;
}

/// A still WebP file of `width` x `height` in the extended form that announces an EXIF chunk after the picture, which
/// holds an odd-length `exif_tiff` behind the "Exif" signature, as some writers put it.
inline Bytes with_webp_exif(const Bytes& webp, std::uint32_t width, std::uint32_t height, std::uint16_t value) {
    constexpr std::uint8_t exif_flag = 0x08;
    Bytes body{'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    put_little_endian(body, 10, 4);
    body.insert(body.end(), {exif_flag, 0, 0, 0});
    put_little_endian(body, width - 1, 3);
    put_little_endian(body, height - 1, 3);
    body.insert(body.end(), webp.begin() + 12, webp.end());
    Bytes exif{'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = exif_tiff(value);
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    exif.push_back(0);
    body.insert(body.end(), {'E', 'X', 'I', 'F'});
    put_little_endian(body, static_cast<std::uint32_t>(exif.size()), 4);
    body.insert(body.end(), exif.begin(), exif.end());
    if (exif.size() % 2) body.push_back(0);
    Bytes file{'R', 'I', 'F', 'F'};
    put_little_endian(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace corvane::test
