#include "corvane_document/media/texture_asset.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_document/media/asset_list.hpp"

#include <utility>

namespace corvane::document {

std::string_view describe(TextureAssetError error) {
    switch (error) {
        using enum TextureAssetError;
    case EmptyBytes: return "3D texture bytes must not be empty";
    case TooLarge: return "3D texture exceeds the 64 MiB document limit";
    case ContentIdMismatch: return "3D texture content ID does not match its bytes";
    case ContentIdCollision: return "3D texture content ID collides with another payload";
    }
    std::unreachable();
}

Result<void, TextureAssetError> validate_texture_asset(const WireTexture& texture) {
    if (texture.bytes.empty()) return fail(TextureAssetError::EmptyBytes);
    if (texture.bytes.size() > max_texture_bytes) return fail(TextureAssetError::TooLarge);
    if (texture.id != fnv1a(texture.bytes.span())) return fail(TextureAssetError::ContentIdMismatch);
    return {};
}

Result<void, TextureAssetError> register_texture_asset(std::vector<WireTexture>& textures, WireTexture texture) {
    CORVANE_TRY(validate_texture_asset(texture));
    if (!add_asset_once(textures, std::move(texture))) return fail(TextureAssetError::ContentIdCollision);
    return {};
}

} // namespace corvane::document
