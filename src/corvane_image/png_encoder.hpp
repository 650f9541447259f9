#pragma once

#include "corvane_image/image.hpp"

namespace corvane::image {

/// A PNG file of straight-alpha RGBA8 `pixels`, holding IHDR, IDAT and IEND and no other chunk.
/// Equal pixels give equal bytes.
Result<Bytes> encode_png(ByteSpan pixels, ImageSize size);

} // namespace corvane::image
