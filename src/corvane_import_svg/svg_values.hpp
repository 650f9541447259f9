#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_document/types/values.hpp"

#include <optional>
#include <string_view>
#include <vector>

// The value forms of SVG attributes and properties: numbers, lengths, colours and transform lists.
namespace corvane::import_svg {

/// Reads numbers as SVG writes them, packed or spaced: "1.5.5-2e1" is 1.5, 0.5 and -20.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    std::optional<double> number();
    /// An arc flag, which may be packed against what follows: "01".
    std::optional<bool> flag();
    /// Skips white space and at most one comma.
    void skip_separator();
    void skip_space();
    bool at_end();
    char peek();
    void advance() { ++position_; }
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

/// Whitespace- or comma-separated numbers; none when anything else is in the way.
std::optional<std::vector<double>> number_list(std::string_view text);

/// What a percentage of a length refers to.
enum class LengthAxis : std::uint8_t { Horizontal, Vertical, Diagonal };

struct LengthContext {
    double viewport_width = 300, viewport_height = 150;
    double font_size = 16;
    /// The root element's font size and viewport, for rem, vw, vh, vmin and vmax.
    double root_font_size = 16;
    double root_width = 300, root_height = 150;
    /// The advance of "0" in the element's font, for ch; zero where it was not measured, which takes it as half the
    /// font size.
    double zero_advance = 0;
};

/// For a length in ch, ex, vw, vh, vmin or vmax, which the drawing alone does not settle, how it is taken: the advance
/// of "0" and the height of "x" as half the font size, and the window a drawing is shown in as its own viewport.
/// None for any other length.
std::optional<std::string_view> unsettled_unit_reading(std::string_view length, const LengthContext& context);
/// Whether `length` is measured by the advance of a letter of the element's font: in ch.
bool in_advances(std::string_view length);

/// A number with an optional unit (px, pt, pc, mm, cm, in, em, rem, ex, ch, vw, vh, vmin, vmax, %), in user units.
std::optional<double> parse_length(std::string_view text, const LengthContext& context,
                                   LengthAxis axis = LengthAxis::Diagonal);
/// One finite number above zero, and nothing else.
std::optional<double> positive_number(std::string_view text);
/// A plain number or a percentage, as opacities and stop offsets are written; 0..1 is not enforced.
std::optional<double> parse_fraction(std::string_view text);

/// Named, hexadecimal, rgb()/rgba() and hsl()/hsla() colours; straight alpha. "currentColor" is the caller's.
/// The functions take their arguments with commas between them, or with spaces and a slash before the alpha.
std::optional<document::Color> parse_color(std::string_view text);
/// Whether `text` holds a colour function whose arguments are set apart by spaces, the newer CSS form, which SVG
/// itself does not define.
bool has_spaced_color_function(std::string_view text);

/// Whether `text` holds a `url()` with white space inside its parentheses, which programs read differently.
bool has_spaced_reference(std::string_view text);
/// `unsettled_unit_reading` of the first length among the words of `text` that has one.
std::optional<std::string_view> unsettled_reading_in(std::string_view text, const LengthContext& context);

/// matrix, translate, scale, rotate, skewX and skewY, applied left to right as written.
std::optional<Affine> parse_transform_list(std::string_view text);

/// The CSS form of a transform, as a style gives it: the same functions with "px" and "deg" units, turned about
/// `origin` ("x y" in pixels; the user space's origin when empty). None for anything else.
std::optional<Affine> parse_css_transform(std::string_view text, std::string_view origin);
/// `transform` about a `transform-origin` of two lengths in user units; itself for an empty origin.
std::optional<Affine> about_origin(const Affine& transform, std::string_view origin);

/// The reference in "url(#id)" or "#id"; none for anything that does not name an element of this file.
std::optional<std::string_view> local_reference(std::string_view text);
/// True for a reference to anything outside the file (another file, an address).
bool is_outside_reference(std::string_view text);

std::string_view trim_space(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);

} // namespace corvane::import_svg
