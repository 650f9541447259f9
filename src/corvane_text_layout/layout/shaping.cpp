#include "corvane_text_layout/layout/shaping.hpp"

#include <hb-cplusplus.hh>

#include <algorithm>

#include "corvane_base/utf8.hpp"

namespace corvane::text_layout {
namespace {

constexpr float tab_advance_in_ems = 1;

/// Spaced-out letters must not stay tied together in pairs.
constexpr hb_feature_t no_optional_ligatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

/// Neighbouring cells of one font, direction and script: what HarfBuzz shapes in one go.
struct Run {
    std::span<Cell> cells;
    hb_script_t script = HB_SCRIPT_COMMON;

    const Font& font() const { return *cells.front().cluster.font; }
    bool right_to_left() const { return is_right_to_left(cells.front().bidi_level); }

    Cell& cell_at(std::size_t text_offset) const {
        return *std::ranges::upper_bound(cells, text_offset, {},
                                         [](const Cell& cell) { return cell.cluster.text_end; });
    }
};

/// Digits, punctuation and spaces count as common, and join the script beside them.
hb_script_t script_of(char32_t character) {
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character);
    return script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN ? HB_SCRIPT_COMMON : script;
}

bool continues_run(const Run& run, const Cell& cell, hb_script_t script) {
    const Cell& first = run.cells.front();
    return cell.cluster.font == first.cluster.font && cell.bidi_level == first.bidi_level &&
           (script == run.script || script == HB_SCRIPT_COMMON || run.script == HB_SCRIPT_COMMON);
}

std::vector<Run> split_runs(std::span<Cell> cells) {
    std::vector<Run> runs;
    for (Cell& cell : cells) {
        const hb_script_t script = script_of(cell.first_character);
        if (runs.empty() || !continues_run(runs.back(), cell, script)) runs.push_back({.cells = {&cell, 0}});
        Run& run = runs.back();
        run.cells = {run.cells.data(), run.cells.size() + 1};
        if (script != HB_SCRIPT_COMMON) run.script = script;
    }
    return runs;
}

/// The glyphs come out from left to right, each marked with the start of the grapheme that it belongs to.
hb::unique_ptr<hb_buffer_t> shape(const Run& run, std::string_view text, float letter_spacing) {
    hb::unique_ptr<hb_buffer_t> buffer(hb_buffer_create());
    const std::size_t start = run.cells.front().cluster.text_start;
    const std::size_t end = run.cells.back().cluster.text_end;
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(end - start));
    hb_buffer_set_direction(buffer.get(), run.right_to_left() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), run.script);

    unsigned count = 0;
    hb_glyph_info_t* characters = hb_buffer_get_glyph_infos(buffer.get(), &count);
    for (hb_glyph_info_t& character : std::span(characters, count)) {
        character.cluster = static_cast<std::uint32_t>(run.cell_at(character.cluster).cluster.text_start);
    }
    const unsigned feature_count = letter_spacing != 0 ? std::size(no_optional_ligatures) : 0;
    hb_shape(run.font().shaper(), buffer.get(), no_optional_ligatures, feature_count);
    return buffer;
}

void hand_out_glyphs(const Run& run, hb_buffer_t* shaped, float font_size) {
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(shaped, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(shaped, nullptr);
    const auto in_pixels = [&](hb_position_t length) {
        return static_cast<float>(length) / Font::shaping_units_per_em * font_size;
    };
    const float synthetic_width = run.font().adjustment().embolden * font_size;

    for (unsigned index = 0; index < count; ++index) {
        const hb_glyph_position_t& position = positions[index];
        GlyphCluster& cluster = run.cell_at(glyphs[index].cluster).cluster;
        cluster.glyphs.push_back(
            {glyphs[index].codepoint, cluster.advance + in_pixels(position.x_offset), -in_pixels(position.y_offset)});
        if (position.x_advance != 0) cluster.advance += in_pixels(position.x_advance) + synthetic_width;
    }
}

/// Spreads a ligature's advance over its graphemes, so that the caret can stop between them.
void share_ligature(std::span<Cell> ligature, bool right_to_left) {
    GlyphCluster& owner = ligature.front().cluster;
    const float share = owner.advance / static_cast<float>(ligature.size());
    if (right_to_left) {
        for (PositionedGlyph& glyph : owner.glyphs) glyph.x -= owner.advance - share;
    }
    for (Cell& cell : ligature) {
        cell.cluster.advance = share;
        cell.continues_ligature = &cell.cluster != &owner;
    }
}

void share_ligatures(const Run& run) {
    const auto has_glyphs = [](const Cell& cell) { return !cell.cluster.glyphs.empty(); };
    for (auto start = run.cells.begin(); start != run.cells.end();) {
        const auto end = std::find_if(start + 1, run.cells.end(), has_glyphs);
        share_ligature({start, end}, run.right_to_left());
        start = end;
    }
}

/// Fonts differ in what they draw for control characters, from nothing to a box; here they never show.
void finish_cell(Cell& cell, const TextLayoutRequest& request) {
    GlyphCluster& cluster = cell.cluster;
    if (cluster.is_line_break || utf8::is_control(cell.first_character)) {
        cluster.glyphs.clear();
        cluster.advance = cell.first_character == U'\t' ? tab_advance_in_ems * request.size : 0;
    }
    if (!cluster.is_line_break) cluster.advance += request.letter_spacing;
}

} // namespace

void shape_paragraph(Paragraph& paragraph, std::string_view text, const TextLayoutRequest& request,
                     FontSelector& fonts) {
    for (Cell& cell : paragraph.cells) {
        GlyphCluster& cluster = cell.cluster;
        const std::string_view grapheme = text.substr(cluster.text_start, cluster.text_end - cluster.text_start);
        cluster.font = cluster.is_line_break ? fonts.primary() : fonts.font_for(grapheme);
        cluster.font_size = request.size;
    }
    for (const Run& run : split_runs(paragraph.cells)) {
        hand_out_glyphs(run, shape(run, text, request.letter_spacing).get(), request.size);
        share_ligatures(run);
    }
    for (Cell& cell : paragraph.cells) finish_cell(cell, request);
}

} // namespace corvane::text_layout
