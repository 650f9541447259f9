#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane::document {

inline constexpr std::size_t max_texture_bytes = 64 * 1024 * 1024;

enum class TextureImageFormat : std::uint8_t { Png, Jpeg, WebP, RadianceHdr };
inline constexpr auto texture_image_format_words = word_table<TextureImageFormat>({
    {TextureImageFormat::Png, "png"},
    {TextureImageFormat::Jpeg, "jpeg"},
    {TextureImageFormat::WebP, "web_p"},
    {TextureImageFormat::RadianceHdr, "radiance_hdr"},
});

/// An encoded image embedded for materials and environment lighting.
struct WireTexture {
    ContentID id = 0;
    TextureImageFormat format = TextureImageFormat::Png;
    SharedBytes bytes;
    bool operator==(const WireTexture&) const = default;
};

enum class TextureAssetError : std::uint8_t { EmptyBytes, TooLarge, ContentIdMismatch, ContentIdCollision };
std::string_view describe(TextureAssetError error);

Result<void, TextureAssetError> validate_texture_asset(const WireTexture& texture);
/// Appends a valid texture. An identical texture that is already there counts as success.
Result<void, TextureAssetError> register_texture_asset(std::vector<WireTexture>& textures, WireTexture texture);

} // namespace corvane::document
