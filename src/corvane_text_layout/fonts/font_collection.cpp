#include "corvane_text_layout/fonts/font_collection.hpp"

#include <algorithm>
#include <set>

#include "corvane_base/embedded_files.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/media/font_asset.hpp"
#include "corvane_text_layout/fonts/system_fonts.hpp"

namespace corvane::text_layout {
namespace {

bool is_exact_match(const FaceDescription& face, FaceRequest request) {
    return match_distance(face, request) == MatchDistance{};
}

} // namespace

FontHandle FontCollection::Face::font_for(FaceRequest request) {
    const FaceAdjustment adjustment = adjust_face(description, request);
    auto& font = fonts[adjustment];
    if (!font) font = std::make_shared<const Font>(file, description, adjustment);
    return font;
}

FontCollection::Face* FontCollection::Family::best_face(FaceRequest request) {
    const auto best = std::ranges::min_element(
        faces, {}, [&](const Face& face) { return match_distance(face.description, request); });
    return best == faces.end() ? nullptr : &*best;
}

FontHandle FontCollection::Family::font_covering(std::u32string_view characters, FaceRequest request) {
    // The faces of one family often differ in coverage: italics and extreme weights tend to have fewer scripts.
    std::vector<Face*> candidates;
    for (Face& face : faces) candidates.push_back(&face);
    std::ranges::stable_sort(candidates, {}, [&](Face* face) { return match_distance(face->description, request); });
    for (Face* face : candidates) {
        auto font = face->font_for(request);
        if (std::ranges::all_of(characters, [&](char32_t character) { return font->has_character(character); })) {
            return font;
        }
    }
    return nullptr;
}

FontCollection::FontCollection(SystemFonts system_fonts) : system_fonts_(system_fonts) {
    register_file(FontFile::from_bytes(SharedBytes::of_static(embedded_text_font())));
}

void FontCollection::register_fonts(std::span<const document::FontAsset> fonts) {
    for (const auto& asset : fonts) {
        if (!registered_assets_.insert(asset.id).second) continue;
        const FontFile file = FontFile::from_bytes(asset.bytes);
        const auto faces = file.describe_faces();
        for (const auto& face : faces) register_face(face.family, file, face);
        // Importers name a font as the source design did, which need not be how the file names itself.
        if (!faces.empty() && family_key(faces.front().family) != family_key(asset.family)) {
            register_face(asset.family, file, faces.front());
        }
    }
}

bool FontCollection::register_file(const FontFile& file) {
    const auto faces = file.describe_faces();
    for (const auto& face : faces) register_face(face.family, file, face);
    return !faces.empty();
}

void FontCollection::register_face(std::string_view family_name, const FontFile& file,
                                   const FaceDescription& description) {
    Family& family = families_[family_key(family_name)];
    if (family.registered_count == 0) family.name = utf8::trim(family_name);
    const auto position = family.faces.begin() + static_cast<std::ptrdiff_t>(family.registered_count++);
    family.faces.insert(position, Face{file, description, {}});
    fallbacks_.clear();
    ++revision_;
}

void FontCollection::load_system_faces(std::string_view family_name, Family& family) const {
    if (system_fonts_ == SystemFonts::Exclude || std::exchange(family.has_system_faces, true)) return;
    for (const SystemFace& installed : system_faces_of_family(family_name)) {
        const auto file = FontFile::from_path(installed.path);
        if (!file) continue;
        for (auto& description : file->describe_faces()) {
            if (description.index == installed.index) family.faces.push_back({*file, std::move(description), {}});
        }
    }
}

FontHandle FontCollection::match(std::string_view family_name, FaceRequest request) {
    Family& family = families_[family_key(family_name)];
    Face* best = family.best_face(request);
    if (!best || !is_exact_match(best->description, request)) {
        load_system_faces(family_name, family);
        best = family.best_face(request);
    }
    return best ? best->font_for(request) : nullptr;
}

FontHandle FontCollection::fallback(std::u32string_view characters, FaceRequest request) {
    const auto [entry, is_new] = fallbacks_.try_emplace({std::u32string(characters), request});
    if (is_new) entry->second = find_fallback(characters, request);
    return entry->second;
}

// Installed fonts go first: which fonts are registered depends on the projects that a context happens to have seen,
// and the canvas and an export must agree.
FontHandle FontCollection::find_fallback(std::u32string_view characters, FaceRequest request) {
    if (const auto* installed = system_fonts_ == SystemFonts::Include ? system_face_covering(characters) : nullptr) {
        Family& family = families_[family_key(installed->family)];
        load_system_faces(installed->family, family);
        if (auto font = family.font_covering(characters, request)) return font;
    }
    for (auto& [key, family] : families_) {
        if (family.registered_count == 0) continue;
        if (auto font = family.font_covering(characters, request)) return font;
    }
    return nullptr;
}

std::vector<std::string> FontCollection::family_names() const {
    std::set<std::pair<std::string, std::string>> sorted;
    const auto add = [&](std::string_view name) {
        const auto trimmed = utf8::trim(name);
        sorted.emplace(utf8::to_lower(trimmed), trimmed);
    };
    for (const auto& [key, family] : families_) add(family.name);
    if (system_fonts_ == SystemFonts::Include) std::ranges::for_each(system_family_names(), add);

    std::vector<std::string> names;
    for (const auto& [key, name] : sorted) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

FontCollection new_font_collection(SystemFonts system_fonts) { return FontCollection(system_fonts); }

std::vector<std::string> font_stack_for_family(std::string_view family) {
    const std::string key = family_key(family);
    if (key.empty() || key == family_key(default_font_family)) return {std::string(default_font_family)};
    return {std::string(utf8::trim(family)), std::string(default_font_family)};
}

} // namespace corvane::text_layout
