#include "corvane_image/decode.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <cmath>

namespace corvane::renderer {
namespace {

image::Format codec_format(document::ImageFormat format) {
    switch (format) {
    case document::ImageFormat::Png: return image::Format::Png;
    case document::ImageFormat::Jpeg: return image::Format::Jpeg;
    case document::ImageFormat::Gif: return image::Format::Gif;
    case document::ImageFormat::Bmp: return image::Format::Bmp;
    case document::ImageFormat::WebP: return image::Format::WebP;
    }
    std::unreachable();
}

std::optional<vector::Image> decode(const document::ImageEntity& entity) {
    const auto decoded =
        image::decode_rgba(entity.bytes.span(), codec_format(entity.format), {document::max_decoded_image_bytes});
    if (!decoded || decoded->size.width == 0 || decoded->size.height == 0) return std::nullopt;
    return vector::Image(decoded->pixels, decoded->size.width, decoded->size.height);
}

/// Decodes once per bytes and format, failures included.
const std::optional<vector::Image>& cached_image(EncodeContext& context, document::EntityID id,
                                                 const document::ImageEntity& entity) {
    auto [entry, inserted] = context.renderer.images[context.cache_scope].try_emplace(id);
    CachedImage& cached = entry->second;
    const bool is_current = !inserted && cached.bytes.data() == entity.bytes.data() &&
                            cached.bytes.size() == entity.bytes.size() && cached.format == entity.format;
    if (!is_current) cached = {entity.bytes, entity.format, decode(entity)};
    return cached.image;
}

bool is_positive(float value) { return std::isfinite(value) && value > 0; }

} // namespace

void encode_image(vector::SceneBuilder& scene, EncodeContext& context, document::EntityID id,
                  const document::ImageEntity& entity, const Affine& transform) {
    if (!is_positive(entity.display_size.width) || !is_positive(entity.display_size.height) ||
        !is_positive(entity.opacity))
        return;
    const vector::Image* picture = nullptr;
    if (const auto media = context.renderer.media_images.find(id); media != context.renderer.media_images.end()) {
        picture = &media->second;
    } else if (const auto& decoded = cached_image(context, id, entity)) {
        picture = &*decoded;
    }
    if (!picture) return;
    const vector::PixelRect& area = picture->area();
    const Affine fitted = transform * Affine::scale(entity.display_size.width / static_cast<double>(area.width()),
                                                    entity.display_size.height / static_cast<double>(area.height()));
    const auto quality =
        context.renderer.purpose == RenderPurpose::Export ? vector::ImageQuality::High : vector::ImageQuality::Medium;
    scene.draw_image(*picture, fitted, std::fmin(entity.opacity, 1.0f), quality);
}

} // namespace corvane::renderer
