#include "corvane_export/embedded_picture.hpp"

#include "corvane_base/base64.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_image/png_encoder.hpp"

namespace corvane::exporting {
namespace {

using document::ImageFormat;

std::string_view media_type(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg: return "image/jpeg";
    case ImageFormat::Gif: return "image/gif";
    case ImageFormat::Bmp: return "image/bmp";
    case ImageFormat::WebP: return "image/webp";
    case ImageFormat::Png: break;
    }
    return "image/png";
}

std::string data_uri(ImageFormat format, ByteSpan bytes) {
    return std::string("data:") + std::string(media_type(format)) + ";base64," + base64_encode(bytes);
}

image::Format codec_format(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg: return image::Format::Jpeg;
    case ImageFormat::Gif: return image::Format::Gif;
    case ImageFormat::Bmp: return image::Format::Bmp;
    case ImageFormat::WebP: return image::Format::WebP;
    case ImageFormat::Png: break;
    }
    return image::Format::Png;
}

} // namespace

std::optional<image::ImageSize> embedded_picture_size(const document::ImageEntity& image) {
    const auto size = image::read_size(image.bytes.span(), codec_format(image.format));
    if (!size) return std::nullopt;
    return *size;
}

std::string picture_data_uri(const document::ImageEntity& image) {
    const image::Format format = codec_format(image.format);
    if (!image::is_stored_turned(image.bytes.span(), format)) return data_uri(image.format, image.bytes.span());
    // A picture that cannot be decoded is drawn as a placeholder on the canvas; its bytes stay as they are here.
    const auto upright =
        image::decode_rgba(image.bytes.span(), format, {.max_bytes = document::max_decoded_image_bytes});
    if (!upright) return data_uri(image.format, image.bytes.span());
    const auto png = image::encode_png(upright->pixels, upright->size);
    if (!png) return data_uri(image.format, image.bytes.span());
    return data_uri(ImageFormat::Png, *png);
}

} // namespace corvane::exporting
