#include "corvane_text_layout/fonts/font_file.hpp"

#include "corvane_base/file.hpp"

#include <hb-cplusplus.hh>
#include <hb-ot.h>

#include <algorithm>

namespace corvane::text_layout {
namespace {

// The table directory of an OpenType file.
constexpr std::size_t collection_offsets_start = 12;
constexpr std::size_t directory_table_count = 4;
constexpr std::size_t directory_header_size = 12;
constexpr std::size_t table_record_size = 16;
constexpr std::size_t record_offset_field = 8;
constexpr std::size_t record_length_field = 12;

constexpr hb_tag_t collection_tag = HB_TAG('t', 't', 'c', 'f');
constexpr hb_tag_t outline_tables[] = {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('C', 'F', 'F', ' '),
                                       HB_TAG('C', 'F', 'F', '2')};

/// Zero when the field lies beyond the end.
std::uint64_t read_big_endian(ByteSpan bytes, std::size_t offset, std::size_t size) {
    if (offset + size > bytes.size()) return 0;
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes.subspan(offset, size)) value = value << 8 | byte;
    return value;
}

// HarfBuzz reads a cut-off table as an absent one, which would let half a download pass for a font.
bool tables_are_complete(ByteSpan bytes, unsigned face_index) {
    const bool is_collection = read_big_endian(bytes, 0, 4) == collection_tag;
    const std::size_t directory =
        is_collection ? read_big_endian(bytes, collection_offsets_start + std::size_t{4} * face_index, 4) : 0;
    const std::size_t table_count = read_big_endian(bytes, directory + directory_table_count, 2);
    for (std::size_t table = 0; table < table_count; ++table) {
        const std::size_t record = directory + directory_header_size + table * table_record_size;
        const auto offset = read_big_endian(bytes, record + record_offset_field, 4);
        const auto length = read_big_endian(bytes, record + record_length_field, 4);
        if (offset + length > bytes.size()) return false;
    }
    return true;
}

bool has_outlines(hb_face_t* face) {
    return hb_face_get_glyph_count(face) > 0 && std::ranges::any_of(outline_tables, [&](hb_tag_t tag) {
               const hb::unique_ptr<hb_blob_t> table(hb_face_reference_table(face, tag));
               return hb_blob_get_length(table.get()) > 0;
           });
}

std::string read_name(hb_face_t* face, hb_ot_name_id_t id, hb_language_t language) {
    unsigned capacity = hb_ot_name_get_utf8(face, id, language, nullptr, nullptr) + 1;
    std::string name(capacity, '\0');
    hb_ot_name_get_utf8(face, id, language, &capacity, name.data());
    name.resize(capacity);
    return name;
}

/// The English name when there is one, else the first in any language.
std::string read_name(hb_face_t* face, hb_ot_name_id_t id) {
    if (auto english = read_name(face, id, HB_LANGUAGE_INVALID); !english.empty()) return english;
    unsigned count = 0;
    const hb_ot_name_entry_t* entries = hb_ot_name_list_names(face, &count);
    for (const auto& entry : std::span(entries, count)) {
        if (entry.name_id == id) return read_name(face, id, entry.language);
    }
    return {};
}

std::string read_family(hb_face_t* face) {
    // The typographic family unites weights that the older name splits into families of four.
    auto family = read_name(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY);
    return family.empty() ? read_name(face, HB_OT_NAME_ID_FONT_FAMILY) : family;
}

std::optional<AxisRange> read_axis(hb_face_t* face, hb_tag_t tag) {
    hb_ot_var_axis_info_t axis;
    if (!hb_ot_var_find_axis_info(face, tag, &axis) || axis.min_value >= axis.max_value) return std::nullopt;
    return AxisRange{axis.min_value, axis.max_value};
}

FontStyle read_style(hb_font_t* font) {
    if (hb_style_get_value(font, HB_STYLE_TAG_ITALIC) > 0) return FontStyle::Italic;
    return hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE) != 0 ? FontStyle::Oblique : FontStyle::Normal;
}

FaceDescription describe(hb_face_t* face) {
    const hb::unique_ptr<hb_font_t> font(hb_font_create(face));
    return {
        .family = read_family(face),
        .index = hb_face_get_index(face),
        .weight = hb_style_get_value(font.get(), HB_STYLE_TAG_WEIGHT),
        .width = hb_style_get_value(font.get(), HB_STYLE_TAG_WIDTH),
        .style = read_style(font.get()),
        .weight_axis = read_axis(face, HB_OT_TAG_VAR_AXIS_WEIGHT),
        .italic_axis = read_axis(face, HB_OT_TAG_VAR_AXIS_ITALIC),
        .slant_axis = read_axis(face, HB_OT_TAG_VAR_AXIS_SLANT),
    };
}

} // namespace

FontFile::FontFile(hb_blob_t* owned_blob) : blob_(owned_blob, hb_blob_destroy) {}

FontFile FontFile::from_bytes(SharedBytes bytes) {
    auto* owner = new SharedBytes(std::move(bytes));
    const auto release_owner = [](void* held) { delete static_cast<SharedBytes*>(held); };
    return FontFile(hb_blob_create(reinterpret_cast<const char*>(owner->data()), static_cast<unsigned>(owner->size()),
                                   HB_MEMORY_MODE_READONLY, owner, release_owner));
}

std::optional<FontFile> FontFile::from_path(const std::filesystem::path& path) {
    // HarfBuzz would wait in open() on a named pipe left where a font was, and read a device to its end.
    if (!regular_file_size(path)) return std::nullopt;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return std::nullopt;
    return FontFile(blob);
}

ByteSpan FontFile::bytes() const {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob(), &length);
    return {reinterpret_cast<const std::uint8_t*>(data), length};
}

std::vector<FaceDescription> FontFile::describe_faces() const {
    std::vector<FaceDescription> faces;
    const unsigned count = hb_face_count(blob());
    for (unsigned index = 0; index < count; ++index) {
        const hb::unique_ptr<hb_face_t> face(hb_face_create(blob(), index));
        if (tables_are_complete(bytes(), index) && has_outlines(face.get())) faces.push_back(describe(face.get()));
    }
    return faces;
}

std::vector<FaceDescription> describe_font_faces(const SharedBytes& bytes) {
    return FontFile::from_bytes(bytes).describe_faces();
}

} // namespace corvane::text_layout
