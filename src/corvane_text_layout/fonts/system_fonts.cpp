#include "corvane_text_layout/fonts/system_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "corvane_base/utf8.hpp"

namespace corvane::text_layout {
namespace {

/// Fontconfig lists each named instance of a variable face, with its number in the upper half of the index.
constexpr int named_instance_shift = 16;

struct InstalledFace {
    SystemFace face;
    std::shared_ptr<FcCharSet> characters;
};

std::optional<std::string_view> string_property(FcPattern* pattern, const char* property, int position = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, property, position, &value) != FcResultMatch) return std::nullopt;
    return reinterpret_cast<const char*>(value);
}

/// Text is drawn from outlines in one colour, so bitmap, colour and Type 1 fonts are of no use.
bool is_drawable(FcPattern* pattern) {
    FcBool outline = FcFalse;
    FcBool color = FcFalse;
    FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline);
    FcPatternGetBool(pattern, FC_COLOR, 0, &color);
    const auto format = string_property(pattern, FC_FONTFORMAT);
    return outline && !color && (format == "TrueType" || format == "CFF");
}

std::optional<InstalledFace> read_face(FcPattern* pattern) {
    const auto path = string_property(pattern, FC_FILE);
    const auto family = string_property(pattern, FC_FAMILY);
    FcCharSet* characters = nullptr;
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters);
    if (!path || !family || !characters || index >> named_instance_shift != 0 || !is_drawable(pattern)) {
        return std::nullopt;
    }
    return InstalledFace{
        .face = {*path, static_cast<std::uint32_t>(index), std::string(*family)},
        .characters = {FcCharSetCopy(characters), FcCharSetDestroy},
    };
}

class SystemFontIndex {
public:
    SystemFontIndex() {
        const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
        if (!config) return;
        const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(
            FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")), FcPatternDestroy);
        FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());

        FcResult result = FcResultMatch;
        const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
            FcFontSort(config.get(), wanted.get(), /*trim=*/FcFalse, nullptr, &result), FcFontSetDestroy);
        if (!sorted) return;
        for (FcPattern* pattern : std::span(sorted->fonts, static_cast<std::size_t>(sorted->nfont))) add(pattern);
    }

    /// Best fallback first.
    std::vector<InstalledFace> faces;
    /// Under every name that a face answers to, translations and older split families included.
    std::unordered_map<std::string, std::vector<SystemFace>> families;

private:
    void add(FcPattern* pattern) {
        auto installed = read_face(pattern);
        if (!installed) return;
        for (int position = 0; const auto name = string_property(pattern, FC_FAMILY, position); ++position) {
            families[family_key(*name)].push_back(installed->face);
        }
        faces.push_back(std::move(*installed));
    }
};

const SystemFontIndex& system_index() {
    static const SystemFontIndex index;
    return index;
}

} // namespace

std::string family_key(std::string_view family) { return utf8::to_ascii_lower(utf8::trim(family)); }

std::vector<std::string> system_family_names() {
    std::vector<std::string> names;
    for (const auto& installed : system_index().faces) names.push_back(installed.face.family);
    return names;
}

std::vector<SystemFace> system_faces_of_family(std::string_view family) {
    const auto& families = system_index().families;
    const auto found = families.find(family_key(family));
    return found == families.end() ? std::vector<SystemFace>{} : found->second;
}

const SystemFace* system_face_covering(std::u32string_view characters) {
    for (const auto& installed : system_index().faces) {
        const auto is_covered = [&](char32_t character) {
            return FcCharSetHasChar(installed.characters.get(), character);
        };
        if (std::ranges::all_of(characters, is_covered)) return &installed.face;
    }
    return nullptr;
}

} // namespace corvane::text_layout
