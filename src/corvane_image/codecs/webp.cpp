#include "corvane_image/codecs/codecs.hpp"
#include "corvane_image/codecs/orientation.hpp"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

namespace corvane::image {
namespace {

constexpr const char* invalid_webp_error = "invalid or truncated WebP data";

bool decode_first_frame(ByteSpan bytes, RgbaImage& image) {
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(WebPAnimDecoderNew(&data, nullptr),
                                                                                     WebPAnimDecoderDelete);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) return false;
    std::copy_n(canvas, image.pixels.size(), image.pixels.begin());
    return true;
}

bool decode_still(ByteSpan bytes, RgbaImage& image) {
    const auto stride = static_cast<int>(image.size.width * rgba_pixel_bytes);
    return WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(), stride) != nullptr;
}

} // namespace

Result<ImageSize> read_webp_size(ByteSpan bytes) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return fail(invalid_webp_error);
    return oriented_size({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)},
                         webp_orientation(bytes));
}

Result<RgbaImage> decode_webp(ByteSpan bytes, ImageSize) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK || features.width < 1 ||
        features.height < 1) {
        return fail(invalid_webp_error);
    }
    RgbaImage image =
        transparent_image({static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)});
    const bool decoded = features.has_animation ? decode_first_frame(bytes, image) : decode_still(bytes, image);
    if (!decoded) return fail(invalid_webp_error);
    return oriented(std::move(image), webp_orientation(bytes));
}

} // namespace corvane::image
