#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_text_layout/fonts/font_file.hpp"
#include "corvane_text_layout/fonts/font_matching.hpp"

struct hb_font_t;

namespace corvane::text_layout {

class OutlineReader;

/// A line drawn under or through text: the top of its stroke below the baseline (negative above it) and its
/// thickness, in ems.
struct DecorationLine {
    float top = 0;
    float thickness = 0;
};

/// One face at one weight and slant, at no particular size: all its lengths are in ems. Safe to share between threads.
class Font {
public:
    Font(FontFile file, const FaceDescription& face, const FaceAdjustment& adjustment);
    ~Font();

    const std::string& family() const { return family_; }
    const FaceAdjustment& adjustment() const { return adjustment_; }
    float ascent() const { return ascent_; }
    /// Positive below the baseline.
    float descent() const { return descent_; }
    bool has_character(char32_t character) const;
    /// Where the face puts an underline and a line through its letters, or where faces commonly do when it says
    /// nothing.
    DecorationLine underline() const { return underline_; }
    DecorationLine strikeout() const { return strikeout_; }

    /// The glyph around its origin on the baseline, y down, for the non-zero fill rule: scale it by the font size.
    /// Read once and then shared; empty for a blank or unreadable glyph. Outer contours of all fonts wind alike.
    std::shared_ptr<const BezierPath> glyph_outline(std::uint32_t glyph_id) const;

    /// Shapes in units of 1 / `shaping_units_per_em`.
    hb_font_t* shaper() const { return shaper_.get(); }
    static constexpr int shaping_units_per_em = 1 << 14;

private:
    std::string family_;
    FaceAdjustment adjustment_;
    std::shared_ptr<hb_font_t> shaper_;
    std::unique_ptr<OutlineReader> outlines_;
    float ascent_ = 0;
    float descent_ = 0;
    DecorationLine underline_, strikeout_;
};

/// Within one context a font is made once, so equal handles mean the same font from frame to frame.
using FontHandle = std::shared_ptr<const Font>;

} // namespace corvane::text_layout
