#pragma once

#include "corvane_base/bytes.hpp"

#include <string_view>

namespace corvane::test {

/// A JPEG file with an EXIF segment right after its start, as cameras write one, whose first directory holds a
/// thumbnail-less entry or two and the orientation `value`, in Intel ("II") or Motorola ("MM") byte order.
inline Bytes with_exif_orientation(const Bytes& jpeg, std::uint16_t value, std::string_view order = "II") {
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

} // namespace corvane::test
