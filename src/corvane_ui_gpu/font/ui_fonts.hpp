#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_ui/text/text_measurer.hpp"
#include "corvane_ui_gpu/ui_render_error.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace corvane::ui_gpu {

/// The UI text font, or the icon font, which also stands in for characters that the text font lacks.
enum class FontSlot : std::uint8_t { Text = 0, Icons = 1 };

struct GlyphChoice {
    FontSlot slot = FontSlot::Text;
    std::uint16_t glyph = 0;

    bool operator==(const GlyphChoice&) const = default;
};

/// A glyph's coverage on a pixel grid whose top row is its font's ascent line.
struct GlyphRaster {
    /// The grid's top-left pixel, relative to the glyph's origin on the baseline (y down).
    int left = 0;
    int top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// From 0 to 255, rows from the top.
    Bytes coverage;
};

/// The two fonts of the interface, for measuring and drawing alike. For one thread at a time.
class UiFonts final : public ui::TextMeasurer {
public:
    /// The fonts built into the program.
    static Result<UiFonts, UiRenderError> create();
    /// The bytes must outlive the fonts.
    static Result<UiFonts, UiRenderError> create(ByteSpan text_font, ByteSpan icon_font);

    UiFonts(UiFonts&&) noexcept;
    UiFonts& operator=(UiFonts&&) noexcept;
    ~UiFonts() override;

    /// The font that draws `character`: for the family "icons" the icon font first, otherwise the text font first;
    /// glyph 0 of the text font when neither has it.
    GlyphChoice choose(char32_t character, bool icon_family) const;

    /// Pixels per font unit at `size`: the font's ascent to descent spans exactly `size` pixels.
    float scale(FontSlot slot, float size) const;
    /// In font units, y up; the descent is negative.
    float ascent(FontSlot slot) const;
    float descent(FontSlot slot) const;
    float advance(GlyphChoice glyph) const;
    /// Between two glyphs of one font, in font units.
    float kerning(FontSlot slot, char32_t left_character, std::uint16_t left, char32_t right_character,
                  std::uint16_t right) const;

    /// Nothing for a glyph without an outline, such as a space.
    std::optional<GlyphRaster> rasterize(GlyphChoice glyph, float pixels_per_line) const;

    /// Remembered per text and family, so that measuring every frame costs a lookup.
    float line_width(std::string_view line, const ui::UiTextStyle& style) const override;

private:
    struct Faces;
    explicit UiFonts(std::unique_ptr<Faces> faces);

    std::unique_ptr<Faces> faces_;
};

/// Whether `family` selects the icon font: exactly "icons".
bool is_icon_family(std::string_view family);

/// Walks one line the way both measuring and drawing do: font choice, kerning within one font, then the advance.
class Pen {
public:
    Pen(const UiFonts& fonts, bool icon_family, float size);

    /// Where the next character's glyph goes, after kerning with the one before.
    struct Step {
        GlyphChoice glyph;
        char32_t character = 0;
        float x = 0;
    };
    Step place(char32_t character);
    /// Back to the start of a line, forgetting the glyph before.
    void new_line();
    float x() const { return x_; }

private:
    const UiFonts& fonts_;
    bool icon_family_;
    float size_;
    float x_ = 0;
    std::optional<Step> previous_;
};

} // namespace corvane::ui_gpu
