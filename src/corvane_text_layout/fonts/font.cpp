#include "corvane_text_layout/fonts/font.hpp"

#include <hb-cplusplus.hh>
#include <hb-ot.h>

#include <vector>

#include "corvane_text_layout/fonts/outline_reader.hpp"

namespace corvane::text_layout {
namespace {

std::shared_ptr<hb_font_t> make_shaper(const FontFile& file, std::uint32_t index, const FaceAdjustment& adjustment) {
    const hb::unique_ptr<hb_face_t> face(hb_face_create(file.blob(), index));
    std::shared_ptr<hb_font_t> font(hb_font_create(face.get()), hb_font_destroy);
    hb_font_set_scale(font.get(), Font::shaping_units_per_em, Font::shaping_units_per_em);
    hb_font_set_synthetic_slant(font.get(), adjustment.skew);

    std::vector<hb_variation_t> variations;
    if (adjustment.weight_axis) variations.push_back({HB_OT_TAG_VAR_AXIS_WEIGHT, *adjustment.weight_axis});
    if (adjustment.italic_axis) variations.push_back({HB_OT_TAG_VAR_AXIS_ITALIC, *adjustment.italic_axis});
    if (adjustment.slant_axis) variations.push_back({HB_OT_TAG_VAR_AXIS_SLANT, *adjustment.slant_axis});
    hb_font_set_variations(font.get(), variations.data(), static_cast<unsigned>(variations.size()));
    hb_font_make_immutable(font.get());
    return font;
}

/// The face's own line, from where it lies above the baseline and its size in shaping units. A face gives the
/// middle of its underline's stroke and the top of its strikeout's.
DecorationLine decoration_line(hb_font_t* font, hb_ot_metrics_tag_t offset, hb_ot_metrics_tag_t size,
                               bool offset_is_middle) {
    hb_position_t above = 0, thickness = 0;
    hb_ot_metrics_get_position_with_fallback(font, offset, &above);
    hb_ot_metrics_get_position_with_fallback(font, size, &thickness);
    const float em = Font::shaping_units_per_em;
    const float top = -static_cast<float>(above) / em - (offset_is_middle ? static_cast<float>(thickness) / em / 2 : 0);
    return {top, static_cast<float>(thickness) / em};
}

std::vector<float> axis_values(hb_font_t* font) {
    unsigned count = 0;
    const float* values = hb_font_get_var_coords_design(font, &count);
    return {values, values + count};
}

} // namespace

Font::Font(FontFile file, const FaceDescription& face, const FaceAdjustment& adjustment)
    : family_(face.family), adjustment_(adjustment), shaper_(make_shaper(file, face.index, adjustment)),
      outlines_(std::make_unique<OutlineReader>(OutlineSource{
          .file = std::move(file),
          .face_index = face.index,
          .axis_values = axis_values(shaper()),
          .embolden = adjustment.embolden,
          .skew = adjustment.skew,
      })) {
    hb_font_extents_t extents{};
    hb_font_get_extents_for_direction(shaper(), HB_DIRECTION_LTR, &extents);
    ascent_ = static_cast<float>(extents.ascender) / shaping_units_per_em;
    descent_ = static_cast<float>(-extents.descender) / shaping_units_per_em;
    underline_ = decoration_line(shaper(), HB_OT_METRICS_TAG_UNDERLINE_OFFSET, HB_OT_METRICS_TAG_UNDERLINE_SIZE, true);
    strikeout_ = decoration_line(shaper(), HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, HB_OT_METRICS_TAG_STRIKEOUT_SIZE, false);
}

Font::~Font() = default;

bool Font::has_character(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shaper(), character, &glyph);
}

std::shared_ptr<const BezierPath> Font::glyph_outline(std::uint32_t glyph_id) const {
    return outlines_->outline(glyph_id);
}

} // namespace corvane::text_layout
