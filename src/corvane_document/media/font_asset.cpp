#include "corvane_document/media/font_asset.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/media/asset_list.hpp"

#include <utility>

namespace corvane::document {

std::string_view describe(FontAssetError error) {
    switch (error) {
        using enum FontAssetError;
    case EmptyFamily: return "embedded font family must not be empty";
    case InvalidWeight: return "embedded font weight must be between 1 and 1000";
    case EmptyBytes: return "embedded font bytes must not be empty";
    case ContentIdMismatch: return "embedded font content ID does not match its bytes";
    case AlreadyRegistered: return "embedded font content ID is already registered";
    case ContentIdCollision: return "embedded font content ID collides with another asset";
    }
    std::unreachable();
}

Result<void, FontAssetError> validate_font_asset(const FontAsset& font) {
    if (utf8::is_blank(font.family)) return fail(FontAssetError::EmptyFamily);
    if (!is_valid_font_weight(font.weight)) return fail(FontAssetError::InvalidWeight);
    if (font.bytes.empty()) return fail(FontAssetError::EmptyBytes);
    if (font.id != fnv1a(font.bytes.span())) return fail(FontAssetError::ContentIdMismatch);
    return {};
}

Result<void, FontAssetError> register_font_asset(std::vector<FontAsset>& fonts, FontAsset font) {
    CORVANE_TRY(validate_font_asset(font));
    if (!add_asset_once(fonts, std::move(font))) return fail(FontAssetError::ContentIdCollision);
    return {};
}

} // namespace corvane::document
