#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_import_svg/style_sheet.hpp"
#include "corvane_import_svg/svg_values.hpp"

#include <pugixml.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

// The cascade: presentation attributes, then style sheet rules by specificity, then the `style` attribute, with the
// inherited properties taken from the parent's computed style.
namespace corvane::import_svg {

struct SvgPaint {
    enum class Kind : std::uint8_t { None, Color, Reference };
    Kind kind = Kind::None;
    document::Color color;     ///< For a colour, and a reference's fallback.
    bool has_fallback = false; ///< For a reference.
    /// Given as `currentColor`: the colour (or the fallback) is the `color` of each element the paint is inherited
    /// by, as CSS inherits the keyword and not the colour it stood for.
    bool current_color = false;
    std::string reference; ///< The id of a gradient or pattern.
    bool outside = false;  ///< The reference names another file, which is never read.
    /// `context-fill` or `context-stroke`: the paint of the element a marker or a use copy is drawn for. The kind is
    /// None until the converter puts that paint in its place.
    enum class Context : std::uint8_t { None, Fill, Stroke };
    Context context = Context::None;
    /// For a paint taken from a context: the map from the unit square onto the context's box on the canvas, which a
    /// gradient in box units is laid over.
    std::optional<Affine> context_box;
    /// For a pattern taken from a context: the context's user space onto the canvas, and its box there, which the
    /// pattern's tiles are laid in.
    std::optional<Affine> context_space;
    std::optional<Rect> context_bounds;
    bool from_context = false; ///< Taken from the context by `context-fill` or `context-stroke`.
};

/// What `paint-order` paints, bottom first.
enum class PaintLayer : std::uint8_t { Fill, Stroke, Markers };

enum class TextAnchor : std::uint8_t { Start, Middle, End };

struct ComputedStyle {
    // Inherited.
    SvgPaint fill{SvgPaint::Kind::Color, document::opaque_black};
    double fill_opacity = 1;
    bool fill_even_odd = false;
    SvgPaint stroke;
    double stroke_width = 1;
    double stroke_opacity = 1;
    document::StrokeCap cap = document::StrokeCap::Butt;
    document::StrokeJoin join = document::StrokeJoin::Miter;
    /// `arcs` or `miter-clip`, which are drawn as `miter`.
    std::string join_drawn_as_miter;
    double miter_limit = 4;
    std::vector<double> dashes;
    double dash_offset = 0;
    document::Color color = document::opaque_black;
    std::vector<std::string> font_families;
    double font_size = 16;
    std::uint16_t font_weight = 400;
    document::FontStyle font_style = document::FontStyle::Normal;
    TextAnchor text_anchor = TextAnchor::Start;
    double letter_spacing = 0;
    bool visible = true;
    bool clip_even_odd = false;
    bool has_markers = false;
    /// The `url(#…)` of each marker property, or empty.
    std::string marker_start, marker_mid, marker_end;
    std::array<PaintLayer, 3> paint_order{PaintLayer::Fill, PaintLayer::Stroke, PaintLayer::Markers};
    bool preserve_space = false;
    /// `image-rendering` asks for hard pixels rather than smoothing.
    bool pixelated = false;
    /// `color-interpolation: linearRGB`, which a mask's content is read in.
    bool linear_rgb = false;

    // Not inherited.
    bool displayed = true;
    double opacity = 1;
    std::string clip_path, mask, filter;
    std::optional<document::BlendMode> blend_mode; ///< None for a mode the document lacks.
    std::string blend_mode_name;
    bool isolated = false; ///< `isolation: isolate`: what is inside blends only with itself.
    document::Color stop_color = document::opaque_black;
    bool stop_color_current = false; ///< Given as `currentColor`, like a paint's.
    double stop_opacity = 1;
    bool non_scaling_stroke = false;
    bool text_decorated = false;
    /// The lines `text-decoration` draws, which the text's descendants draw too.
    bool underline = false, overline = false, line_through = false;
    bool vertical_text = false;
    /// A transform given by a style or a style sheet, which replaces the element's attribute, and its origin.
    std::optional<std::string> css_transform;
    std::string transform_origin;
    /// The origin as a point in user units, "x y", where it could be read; empty where it could not.
    std::string transform_origin_point;
    /// What an element that sets up a viewport shows outside it: "visible", "hidden", "auto", "scroll" or "clip".
    std::string overflow;
    /// `mask-type: alpha`: a mask's content lets through by its opacity rather than by its lightness.
    bool alpha_mask = false;
};

/// Values the cascade could not use, or read one way of several, by property, for the report.
struct StyleProblem {
    enum class Kind : std::uint8_t {
        Unreadable,      ///< Left out; the property keeps the value it had.
        Unsettled,       ///< Read in a form SVG itself does not define, as newer CSS reads it.
        Unapplied,       ///< A property that changes the drawing but that the importer does not apply.
        SpacedReference, ///< A `url()` with white space inside, read without it.
        GuessedUnit,     ///< A length in a unit measured by a guess, which `reading` says.
    };
    Kind kind = Kind::Unreadable;
    std::string property;
    std::string value;
    std::string_view reading = {};
};

/// Lengths in percentages and ems are taken against `lengths`, whose font size is the parent's.
ComputedStyle compute_style(pugi::xml_node element, const ComputedStyle& parent, const StyleSheet& sheet,
                            const LengthContext& lengths, std::vector<StyleProblem>& problems);

/// Settles once which elements under `root` are in SVG's namespace, by the prefix or default namespace bound where
/// each stands, for the three functions below. A drawing that declares none, and the prefix "svg" where nothing binds
/// it, are taken as SVG.
void mark_foreign_elements(pugi::xml_node root);

/// Whether the element is in SVG's namespace, as `mark_foreign_elements` settled.
bool is_svg_element(pugi::xml_node element);

/// The name of an SVG element without its prefix; empty for any other node, which no SVG name matches.
std::string_view element_name(pugi::xml_node element);

/// What the element refers to: its `href`, or else its href in the XLink namespace, under whatever prefix is bound
/// to it there ("xlink" where nothing binds it).
std::string_view href_of(pugi::xml_node element);

/// The namespace of an element outside SVG's (empty for a prefix nothing binds); none for SVG's own and other nodes.
std::optional<std::string_view> foreign_namespace(pugi::xml_node element);

/// The element's own transform about its origin: a style's, which replaces the attribute, or the attribute's;
/// none when it cannot be read.
std::optional<Affine> element_transform(pugi::xml_node element, const ComputedStyle& style);

/// The node after `node` in document order that still lies inside `root`, or none; with `descend` false, what
/// `node` holds is passed over.
pugi::xml_node next_inside(pugi::xml_node node, pugi::xml_node root, bool descend = true);

} // namespace corvane::import_svg
