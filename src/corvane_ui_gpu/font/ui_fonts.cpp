#include "corvane_ui_gpu/font/ui_fonts.hpp"

#include "corvane_base/embedded_files.hpp"
#include "corvane_base/utf8.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include <hb.h>

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

namespace corvane::ui_gpu {
namespace {

constexpr std::size_t slot_count = 2;
/// Enough for every label of a busy editor; beyond it the memory starts over.
constexpr std::size_t remembered_lines = 8192;

std::size_t index_of(FontSlot slot) { return static_cast<std::size_t>(slot); }

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct ShaperDeleter {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

/// Widths in font units, kept apart per font because the two fonts scale differently.
struct LineUnits {
    std::array<float, slot_count> per_slot{};
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using LineMemory = std::unordered_map<std::string, LineUnits, TextHash, std::equal_to<>>;

std::uint64_t pair_key(std::uint16_t left, std::uint16_t right) { return std::uint64_t{left} << 16 | right; }

} // namespace

struct UiFonts::Faces {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
    std::array<std::unique_ptr<FT_FaceRec_, FaceDeleter>, slot_count> faces;
    std::array<std::unique_ptr<hb_font_t, ShaperDeleter>, slot_count> shapers;
    std::unique_ptr<hb_buffer_t, BufferDeleter> buffer{hb_buffer_create()};
    std::array<std::unordered_map<std::uint64_t, float>, slot_count> kerning;
    std::array<LineMemory, 2> lines; ///< For other families, and for "icons".

    FT_Face face(FontSlot slot) const { return faces[index_of(slot)].get(); }

    std::uint16_t glyph_of(FontSlot slot, char32_t character) const {
        return static_cast<std::uint16_t>(FT_Get_Char_Index(face(slot), character));
    }

    /// Shapes the pair on its own, and takes what the font's positioning adds to the first advance.
    float shaped_kerning(FontSlot slot, char32_t left_character, std::uint16_t left, char32_t right_character,
                         std::uint16_t right) const {
        hb_buffer_t* pair = buffer.get();
        hb_buffer_clear_contents(pair);
        const std::array<hb_codepoint_t, 2> characters{left_character, right_character};
        hb_buffer_add_codepoints(pair, characters.data(), 2, 0, 2);
        hb_buffer_set_direction(pair, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(pair);
        // Ligatures would merge the pair, and then there is no pair to kern.
        static const std::array<hb_feature_t, 3> features{{
            {HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END},
            {HB_TAG('c', 'l', 'i', 'g'), 0, 0, HB_FEATURE_GLOBAL_END},
            {HB_TAG('c', 'a', 'l', 't'), 0, 0, HB_FEATURE_GLOBAL_END},
        }};
        hb_font_t* shaper = shapers[index_of(slot)].get();
        hb_shape(shaper, pair, features.data(), features.size());
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(pair, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(pair, nullptr);
        if (count != 2 || infos[0].codepoint != left || infos[1].codepoint != right) return 0;
        return static_cast<float>(positions[0].x_advance - hb_font_get_glyph_h_advance(shaper, left));
    }
};

UiFonts::UiFonts(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {}
UiFonts::UiFonts(UiFonts&&) noexcept = default;
UiFonts& UiFonts::operator=(UiFonts&&) noexcept = default;
UiFonts::~UiFonts() = default;

Result<UiFonts, UiRenderError> UiFonts::create() { return create(embedded_text_font(), embedded_icon_font()); }

Result<UiFonts, UiRenderError> UiFonts::create(ByteSpan text_font, ByteSpan icon_font) {
    const UiRenderError invalid{.kind = UiRenderError::Kind::InvalidFont};
    auto faces = std::make_unique<Faces>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return fail(invalid);
    faces->library.reset(library);

    const std::array<ByteSpan, slot_count> files{text_font, icon_font};
    for (std::size_t slot = 0; slot < slot_count; ++slot) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, files[slot].data(), static_cast<FT_Long>(files[slot].size()), 0, &face) != 0) {
            return fail(invalid);
        }
        faces->faces[slot].reset(face);
        if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0) return fail(invalid);

        hb_blob_t* blob =
            hb_blob_create(reinterpret_cast<const char*>(files[slot].data()), static_cast<unsigned>(files[slot].size()),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* shaping_face = hb_face_create(blob, 0);
        hb_font_t* shaper = hb_font_create(shaping_face);
        hb_face_destroy(shaping_face);
        hb_blob_destroy(blob);
        const int units = static_cast<int>(face->units_per_EM);
        hb_font_set_scale(shaper, units, units);
        faces->shapers[slot].reset(shaper);
    }
    return UiFonts(std::move(faces));
}

GlyphChoice UiFonts::choose(char32_t character, bool icon_family) const {
    const FontSlot first = icon_family ? FontSlot::Icons : FontSlot::Text;
    const FontSlot second = icon_family ? FontSlot::Text : FontSlot::Icons;
    if (const std::uint16_t glyph = faces_->glyph_of(first, character)) return {first, glyph};
    if (const std::uint16_t glyph = faces_->glyph_of(second, character)) return {second, glyph};
    return {FontSlot::Text, 0};
}

float UiFonts::ascent(FontSlot slot) const { return static_cast<float>(faces_->face(slot)->ascender); }

float UiFonts::descent(FontSlot slot) const { return static_cast<float>(faces_->face(slot)->descender); }

float UiFonts::scale(FontSlot slot, float size) const { return size / (ascent(slot) - descent(slot)); }

float UiFonts::advance(GlyphChoice glyph) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(faces_->face(glyph.slot), glyph.glyph, FT_LOAD_NO_SCALE, &advance);
    return static_cast<float>(advance);
}

float UiFonts::kerning(FontSlot slot, char32_t left_character, std::uint16_t left, char32_t right_character,
                       std::uint16_t right) const {
    auto& known = faces_->kerning[index_of(slot)];
    const auto [entry, is_new] = known.try_emplace(pair_key(left, right), 0.0f);
    if (is_new) entry->second = faces_->shaped_kerning(slot, left_character, left, right_character, right);
    return entry->second;
}

std::optional<GlyphRaster> UiFonts::rasterize(GlyphChoice glyph, float pixels_per_line) const {
    FT_Face face = faces_->face(glyph.slot);
    if (FT_Load_Glyph(face, glyph.glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return std::nullopt;
    }
    const FT_Outline& source = face->glyph->outline;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || source.n_contours <= 0) return std::nullopt;

    const double ratio = pixels_per_line / (ascent(glyph.slot) - descent(glyph.slot));
    const double ascent_pixels = ascent(glyph.slot) * ratio;
    FT_BBox box;
    FT_Outline_Get_BBox(const_cast<FT_Outline*>(&source), &box);
    const int left = static_cast<int>(std::floor(static_cast<double>(box.xMin) * ratio));
    const int right = static_cast<int>(std::ceil(static_cast<double>(box.xMax) * ratio));
    const int top = static_cast<int>(std::floor(ascent_pixels - static_cast<double>(box.yMax) * ratio));
    const int bottom = static_cast<int>(std::ceil(ascent_pixels - static_cast<double>(box.yMin) * ratio));
    GlyphRaster raster{.left = left,
                       .top = top,
                       .width = static_cast<std::uint32_t>(std::max(right - left, 1)),
                       .height = static_cast<std::uint32_t>(std::max(bottom - top, 1))};
    raster.coverage.assign(std::size_t{raster.width} * raster.height, 0);

    FT_Outline placed;
    if (FT_Outline_New(faces_->library.get(), source.n_points, source.n_contours, &placed) != 0) return std::nullopt;
    FT_Outline_Copy(&source, &placed);
    // The rasteriser counts rows upwards from the bottom of the grid, in 1/64 pixel.
    constexpr double subpixels = 64;
    const double grid_height = raster.height;
    for (int point = 0; point < placed.n_points; ++point) {
        FT_Vector& position = placed.points[point];
        const double x = static_cast<double>(position.x) * ratio - left;
        const double y_down = ascent_pixels - static_cast<double>(position.y) * ratio - top;
        position.x = std::lround(x * subpixels);
        position.y = std::lround((grid_height - y_down) * subpixels);
    }
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = raster.height;
    target.width = raster.width;
    target.pitch = static_cast<int>(raster.width);
    target.buffer = raster.coverage.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(faces_->library.get(), &placed, &target);
    FT_Outline_Done(faces_->library.get(), &placed);
    return raster;
}

float UiFonts::line_width(std::string_view line, const ui::UiTextStyle& style) const {
    const bool icons = is_icon_family(style.family);
    LineMemory& memory = faces_->lines[icons ? 1 : 0];
    auto found = memory.find(line);
    if (found == memory.end()) {
        if (memory.size() >= remembered_lines) memory.clear();
        LineUnits units;
        std::optional<GlyphChoice> previous;
        char32_t previous_character = 0;
        for (std::size_t offset = 0; offset < line.size();) {
            const utf8::Decoded decoded = utf8::decode(line, offset);
            offset += decoded.length;
            const GlyphChoice glyph = choose(decoded.character, icons);
            float& width = units.per_slot[index_of(glyph.slot)];
            if (previous && previous->slot == glyph.slot) {
                width += kerning(glyph.slot, previous_character, previous->glyph, decoded.character, glyph.glyph);
            }
            width += advance(glyph);
            previous = glyph;
            previous_character = decoded.character;
        }
        found = memory.emplace(std::string(line), units).first;
    }
    const float size = std::max(style.size, 1.0f);
    return found->second.per_slot[0] * scale(FontSlot::Text, size) +
           found->second.per_slot[1] * scale(FontSlot::Icons, size);
}

bool is_icon_family(std::string_view family) { return family == ui::icon_family; }

Pen::Pen(const UiFonts& fonts, bool icon_family, float size)
    : fonts_(fonts), icon_family_(icon_family), size_(std::max(size, 1.0f)) {}

Pen::Step Pen::place(char32_t character) {
    Step step{fonts_.choose(character, icon_family_), character, x_};
    const float scale = fonts_.scale(step.glyph.slot, size_);
    if (previous_ && previous_->glyph.slot == step.glyph.slot) {
        step.x += scale * fonts_.kerning(step.glyph.slot, previous_->character, previous_->glyph.glyph, character,
                                         step.glyph.glyph);
    }
    x_ = step.x + scale * fonts_.advance(step.glyph);
    previous_ = step;
    return step;
}

void Pen::new_line() {
    x_ = 0;
    previous_.reset();
}

} // namespace corvane::ui_gpu
