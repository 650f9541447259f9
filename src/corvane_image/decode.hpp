#pragma once

#include "corvane_image/image.hpp"

#include <limits>
#include <optional>

namespace corvane::image {

/// Compared with the size in the file's header, before any pixel memory is taken.
struct DecodeLimits {
    std::uint64_t max_bytes = std::uint64_t{512} << 20;
    std::uint32_t max_dimension = std::numeric_limits<std::uint32_t>::max();
};

/// The format that the file's first bytes announce.
std::optional<Format> detect_format(ByteSpan bytes);

/// The size in the file's header; decodes no pixels. Never zero on either side.
Result<ImageSize> read_size(ByteSpan bytes, Format format);

/// Whether the file stores its pixels turned or mirrored from how it is shown (the EXIF orientation of a JPEG, PNG or
/// WebP file), so that a
/// reader that does not look at the orientation shows them otherwise.
bool is_stored_turned(ByteSpan bytes, Format format);

/// Decodes any format but Radiance HDR; an animation gives its first frame. A truncated file is an error.
Result<RgbaImage> decode_rgba(ByteSpan bytes, Format format, const DecodeLimits& limits = {});

Result<HdrImage> decode_radiance_hdr(ByteSpan bytes, const DecodeLimits& limits = {});

} // namespace corvane::image
