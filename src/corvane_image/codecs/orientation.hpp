#pragma once

#include "corvane_image/image.hpp"

// The orientation that a camera records beside the pixels it stores, as the EXIF tag gives it: how the stored rows
// are turned and mirrored to show the picture upright.
namespace corvane::image {

enum class Orientation : std::uint8_t {
    Upright = 1,
    Mirrored = 2,   ///< Left and right swapped.
    UpsideDown = 3, ///< Turned half round.
    MirroredUpsideDown = 4,
    Transposed = 5,      ///< Mirrored across the diagonal from the top left.
    TurnedClockwise = 6, ///< Shown a quarter turn clockwise from how it is stored, as phones held upright store it.
    Transversed = 7,     ///< Mirrored across the other diagonal.
    TurnedAnticlockwise = 8,
};

/// Whether the payload of an APP1 segment (after its length) holds EXIF metadata; others hold XMP and the like.
bool is_exif_segment(ByteSpan app1);

/// The orientation in the payload of an APP1 segment (after its length); upright when the segment is no EXIF
/// segment, is cut short or holds no valid orientation.
Orientation exif_orientation(ByteSpan app1);

/// The orientation in a TIFF structure, or in one after the "Exif" signature of a JPEG segment, as PNG and WebP files
/// hold EXIF metadata; upright when it is cut short or holds no valid orientation.
Orientation tiff_orientation(ByteSpan tiff);

/// The orientation of a JPEG file; upright when its header cannot be read.
Orientation jpeg_orientation(ByteSpan bytes);

/// The orientation in a PNG file's eXIf chunk; upright without one.
Orientation png_orientation(ByteSpan bytes);

/// The orientation in a WebP file's EXIF chunk; upright without one.
Orientation webp_orientation(ByteSpan bytes);

/// The size of the picture as shown.
ImageSize oriented_size(ImageSize stored, Orientation orientation);

/// The stored pixels turned and mirrored to be shown upright.
RgbaImage oriented(RgbaImage stored, Orientation orientation);

} // namespace corvane::image
