#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corvane_text_layout/fonts/font.hpp"

namespace corvane::document {
struct FontAsset;
}

namespace corvane::text_layout {

inline constexpr std::string_view default_font_family = "Roboto";

/// Without the installed fonts, text looks the same on every machine.
enum class SystemFonts : bool { Exclude, Include };

/// The embedded default face, the fonts registered since, and the installed fonts, which are not touched until the
/// others fall short. For one thread at a time.
class FontCollection {
public:
    explicit FontCollection(SystemFonts system_fonts = SystemFonts::Include);

    /// Adds the fonts of a project that are not yet known. Cheap enough to call for every frame.
    void register_fonts(std::span<const document::FontAsset> fonts);
    /// False when the file holds no usable face.
    bool register_file(const FontFile& file);
    /// Changes whenever a font is added, and with it perhaps the answers below.
    std::uint64_t revision() const { return revision_; }

    /// The family's best face, adjusted to the request; null for an unknown family.
    FontHandle match(std::string_view family, FaceRequest request);
    /// A font of any family that has all of `characters`; null when there is none.
    FontHandle fallback(std::u32string_view characters, FaceRequest request);

    /// Every family once, trimmed, sorted without regard to letter case.
    std::vector<std::string> family_names() const;

private:
    struct Face {
        FontFile file;
        FaceDescription description;
        std::map<FaceAdjustment, FontHandle> fonts;

        FontHandle font_for(FaceRequest request);
    };
    struct Family {
        std::string name;
        std::vector<Face> faces; ///< Registered faces come before installed ones, and so win ties.
        std::size_t registered_count = 0;
        bool has_system_faces = false;

        Face* best_face(FaceRequest request);
        FontHandle font_covering(std::u32string_view characters, FaceRequest request);
    };

    void register_face(std::string_view family_name, const FontFile& file, const FaceDescription& description);
    void load_system_faces(std::string_view family_name, Family& family) const;
    FontHandle find_fallback(std::u32string_view characters, FaceRequest request);

    SystemFonts system_fonts_;
    std::map<std::string, Family> families_;
    std::map<std::pair<std::u32string, FaceRequest>, FontHandle> fallbacks_;
    std::unordered_set<std::uint64_t> registered_assets_;
    std::uint64_t revision_ = 0;
};

FontCollection new_font_collection(SystemFonts system_fonts = SystemFonts::Include);

/// The families to try, in order, for text of `family`; the last is always the default one.
std::vector<std::string> font_stack_for_family(std::string_view family);

} // namespace corvane::text_layout
