#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/text.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::document {

/// A font file embedded in a project.
struct FontAsset {
    ContentID id = 0;
    std::string family;
    std::uint16_t weight = 400;
    FontStyle style = FontStyle::Normal;
    SharedBytes bytes;
    bool operator==(const FontAsset&) const = default;
};

enum class FontAssetError : std::uint8_t {
    EmptyFamily,
    InvalidWeight,
    EmptyBytes,
    ContentIdMismatch,
    AlreadyRegistered,
    ContentIdCollision,
};
std::string_view describe(FontAssetError error);

Result<void, FontAssetError> validate_font_asset(const FontAsset& font);
/// Appends a valid font. An identical font that is already there counts as success.
Result<void, FontAssetError> register_font_asset(std::vector<FontAsset>& fonts, FontAsset font);

} // namespace corvane::document
