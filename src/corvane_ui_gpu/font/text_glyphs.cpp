#include "corvane_ui_gpu/font/text_glyphs.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_ui_gpu/instance_records.hpp"

namespace corvane::ui_gpu {
namespace {

constexpr float light_neutral_luminance = 0.45f;
constexpr float neutral_spread = 0.08f;

/// Light grey icons fade to white towards their feet, which gives them a little depth.
ui::Rgba bottom_color(ui::Rgba top, bool icon_family) {
    const float spread = std::max({top.r, top.g, top.b}) - std::min({top.r, top.g, top.b});
    const bool light_neutral = top.luminance() >= light_neutral_luminance && spread <= neutral_spread;
    return icon_family && light_neutral ? ui::white.with_alpha(top.a) : top;
}

/// Where a line can show at all, given that glyphs may reach beyond their advances and line boxes.
struct VisibleBand {
    ui::UiRect clip;
    float reach;

    bool hides_line(float baseline) const { return baseline + reach < clip.y0 || baseline - reach > clip.y1; }
    bool past_end(float x) const { return x - reach > clip.x1; }
    bool before_start(float x_end) const { return x_end + reach < clip.x0; }
};

/// How far the pen runs along the line that starts at `offset`, up to its line feed.
float line_advance(const UiFonts& fonts, bool icons, float size, std::string_view text, std::size_t offset) {
    Pen pen(fonts, icons, size);
    while (offset < text.size()) {
        const utf8::Decoded decoded = utf8::decode(text, offset);
        if (decoded.character == U'\n') break;
        offset += decoded.length;
        pen.place(decoded.character);
    }
    return pen.x();
}

} // namespace

Result<void, UiRenderError> push_text_glyphs(const gpu::Device& device, const UiFonts& fonts, GlyphAtlas& atlas,
                                             const ui::TextPrimitive& text, std::vector<Instance>& instances) {
    if (text.text.empty()) return {};
    const ui::UiTextStyle& style = text.style;
    const bool icons = is_icon_family(style.family);
    const float size = std::max(style.size, 1.0f);
    const float line_box = std::max(style.line_height, size);
    const float glyph_scale = size / glyph_atlas::raster_size;

    const FontSlot primary = icons ? FontSlot::Icons : FontSlot::Text;
    const float ascent = fonts.ascent(primary) * fonts.scale(primary, size);
    const float height = (fonts.ascent(primary) - fonts.descent(primary)) * fonts.scale(primary, size);
    float baseline = text.rect.y0 + ascent + std::max(line_box - height, 0.0f) / 2;

    const ui::UiRect clip = text.rect.intersected(text.clip);
    const Vec4 top = linear_color(style.color);
    const Vec4 bottom = linear_color(bottom_color(style.color, icons));
    const VisibleBand band{clip, 2 * size + glyph_scale * glyph_atlas::padding};

    const auto line_start = [&](std::size_t offset) {
        if (!text.centred) return text.rect.x0;
        const float room = text.rect.x1 - text.rect.x0;
        return text.rect.x0 + (room - line_advance(fonts, icons, size, text.text, offset)) / 2;
    };
    Pen pen(fonts, icons, size);
    float line_x = line_start(0);
    bool line_hidden = band.hides_line(baseline);
    for (std::size_t offset = 0; offset < text.text.size();) {
        const utf8::Decoded decoded = utf8::decode(text.text, offset);
        offset += decoded.length;
        if (decoded.character == U'\n') {
            baseline += line_box;
            pen.new_line();
            line_x = line_start(offset);
            line_hidden = band.hides_line(baseline);
            continue;
        }
        if (line_hidden || band.past_end(line_x + pen.x())) continue;
        const Pen::Step step = pen.place(decoded.character);
        const float pen_x = line_x + step.x;
        if (utf8::is_white_space(decoded.character) || band.before_start(line_x + pen.x())) continue;

        const auto entry = CORVANE_TRY(atlas.entry(device, fonts, step.glyph));
        if (!entry) continue;
        const float x0 = pen_x + glyph_scale * entry->offset_x;
        const float y0 = baseline + glyph_scale * entry->offset_y;
        instances.push_back({
            .rect = {x0, y0, x0 + glyph_scale * entry->width, y0 + glyph_scale * entry->height},
            .clip = as_vec4(clip),
            .fill = top,
            .border_color = bottom,
            .radii_or_uv = entry->uv,
            .params = {shader_kind::glyph, 0, 1, 0},
        });
    }
    return {};
}

} // namespace corvane::ui_gpu
