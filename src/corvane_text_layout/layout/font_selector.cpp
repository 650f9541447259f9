#include "corvane_text_layout/layout/font_selector.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>

#include "corvane_base/invariant.hpp"
#include "corvane_base/utf8.hpp"

namespace corvane::text_layout {
namespace {

/// Joiners, variation selectors and controls steer shaping but need no glyph.
bool is_invisible(char32_t character) {
    return utf8::is_control(character) ||
           u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// The shaper uses a font's "é" for "e" and an accent, so the font need not have the accent on its own.
std::u32string composed(std::u32string_view characters) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    invariant(U_SUCCESS(status), "the composition tables are available");
    std::u32string result;
    for (const char32_t character : characters) {
        const UChar32 pair = result.empty() ? U_SENTINEL : normalizer->composePair(result.back(), character);
        if (pair >= 0) result.pop_back();
        result.push_back(pair >= 0 ? static_cast<char32_t>(pair) : character);
    }
    return result;
}

bool can_show(const Font& font, std::u32string_view characters) {
    const auto is_present = [&](char32_t character) { return font.has_character(character); };
    return std::ranges::all_of(characters, is_present) || std::ranges::all_of(composed(characters), is_present);
}

} // namespace

FontSelector::FontSelector(FontCollection& fonts, const TextLayoutRequest& request)
    : fonts_(fonts), face_{request.weight, request.style}, stack_(font_stack_for_family(request.family)) {
    for (const std::string& family : stack_) {
        if (!primary_) primary_ = fonts_.match(family, face_);
    }
    invariant(primary_ != nullptr, "the default face is registered");
}

FontHandle FontSelector::font_for(std::string_view grapheme) {
    std::u32string characters = utf8::characters(grapheme);
    std::erase_if(characters, is_invisible);
    if (auto font = font_with(characters)) return font;
    // A letter with a missing mark reads better than a missing letter.
    if (auto font = font_with(characters.substr(0, 1))) return font;
    return primary_;
}

FontHandle FontSelector::font_with(std::u32string_view characters) {
    if (can_show(*primary_, characters)) return primary_;
    for (const std::string& family : stack_) {
        if (auto font = fonts_.match(family, face_); font && can_show(*font, characters)) return font;
    }
    return fonts_.fallback(characters, face_);
}

} // namespace corvane::text_layout
