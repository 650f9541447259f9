#pragma once

#include "corvane_base/geometry/rect.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_import_svg/placement.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_import_svg/svg_style.hpp"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane::text_layout {
struct TextLayout;
}

// One drawing on its way into a project. The walk is bounded by `max_svg_depth`; `use` copies by `max_use_depth`
// and, with everything else, by `max_svg_nodes`.
namespace corvane::import_svg {

/// The outline of a basic shape or path in the user space of its element.
struct ShapeOutline {
    enum class Kind : std::uint8_t { Rectangle, Ellipse, Line, Polygon, Polyline, Path };
    Kind kind = Kind::Path;
    BezierPath path;
    Rect box;                  ///< A rectangle's or an ellipse's.
    double rx = 0, ry = 0;     ///< A rectangle's corner radii.
    std::vector<Point> points; ///< A polygon's, or a line's two ends.
    bool complete = true;      ///< False when its path data had an error part way.
};

/// Characters of one style, as a text element and its spans hold them.
struct TextRun {
    std::string characters;
    ComputedStyle style;
    pugi::xml_node element;
};

/// Text that starts at a position of its own: the text element, or a span with its own x or y.
struct TextChunk {
    std::optional<double> x, y; ///< Where it starts; without an x, where the pen stands after the chunk before.
    std::vector<TextRun> runs;
    pugi::xml_node element;
    double dx = 0;          ///< A shift along the line from there.
    bool continues = false; ///< A shift of the pen within a chunk, which anchors with the chunk it continues.
    /// Its spaces at the end are set, and so anchored: white space collapses over the whole text, and only where no
    /// more characters follow are they left out, unless the text keeps its spaces.
    bool sets_trailing_spaces = false;
};

/// Where the nodes made from an element go.
struct Place {
    Affine pending; ///< From the parent's user space to the space of `out`.
    std::vector<document::HierarchyNode>* out = nullptr;
    std::size_t depth = 0;
    std::size_t use_depth = 0;
    LengthContext lengths;
    Affine to_canvas; ///< From the space of `out` onto the canvas.
};

/// What cuts a picture of a group: a mask's content, or the coverage of a clip path.
struct PictureCut {
    pugi::xml_node source; ///< A mask or a clipPath.
    pugi::xml_node target; ///< The element it applies to, whose box its units may refer to.
    Affine user_to_canvas; ///< The target's user space onto the canvas.
};

/// The pixels a picture is drawn in: a part of the canvas at a density.
struct PictureFrame {
    std::uint32_t width = 0, height = 0;
    double density = 1; ///< Pixels per canvas unit.
    Point origin;       ///< The canvas point at the first pixel's corner.
    std::size_t pixels() const { return std::size_t{width} * height; }
};

/// An image layer of a PNG `width` × `height` pixels large, drawn at `density` pixels per canvas unit.
document::Entity png_layer(Bytes png, std::uint32_t width, std::uint32_t height, double density);

/// How an element that sets up a viewport places its content.
struct ViewportContent {
    Affine map;            ///< From the content onto the viewport, through the viewBox.
    LengthContext lengths; ///< What the content's lengths are measured against.
};

/// The content of `element`'s viewport of `width` × `height`; none when its viewBox has no area, which shows nothing.
std::optional<ViewportContent> viewport_content(pugi::xml_node element, double width, double height,
                                                const LengthContext& lengths);

/// A report entry held back while it is not yet known whether a picture makes it moot.
struct HeldNote {
    document::ImportOutcome outcome;
    std::string code;
    pugi::xml_node element;
    std::string message;
};

/// Hue, saturation, color and luminosity: modes that mix the channels, which layers cannot blend by.
bool is_non_separable(std::string_view mode);

class Converter {
public:
    /// `text` is what `root` was read from, so that the report can say on which line an element without an id stands.
    Converter(pugi::xml_node root, const SvgImportOptions& options, IdSource& ids, document::Project& project,
              document::ImportReport& report, std::string_view text = {});
    ~Converter();

    /// The root's own font size, by which its width and height in ems are measured.
    double root_font_size() const;
    /// The root's content under `root_transform`; an error when a limit was passed.
    Result<void> convert(const Affine& root_transform, const LengthContext& viewport);

private:
    // Walk.
    void element(pugi::xml_node element, const ComputedStyle& parent, const Place& place);
    void children(pugi::xml_node element, const ComputedStyle& style, const Place& place);
    void group(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place,
               bool only_first_child);
    void viewport(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place);
    void use(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place);
    void shape(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place);
    void text(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place);
    void image(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place);
    /// An SVG drawing embedded as an image: its layers in a group placed and cut to the image's box.
    void embedded_drawing(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place,
                          const Bytes& text);
    /// The older clip property of an image: `rect(top, right, bottom, left)`, each in from a side of its box.
    std::optional<Rect> clip_rectangle(pugi::xml_node element, const Rect& box);
    /// One line of text whose baseline starts at (x, y) in `full`'s space. Its anchor counts `spaces_after`, the
    /// advance of the spaces set after `content`.
    void text_entity(pugi::xml_node source, pugi::xml_node text_element, const ComputedStyle& style,
                     std::string content, const Affine& full, double x, double y, const Place& place,
                     double spaces_after = 0);
    /// What applies to a whole element (clips, masks, filters, opacity, blending) is the text's in each of its parts;
    /// a part's own is named as not applied.
    void whole_text_properties(ComputedStyle& span_style, const ComputedStyle& text_style, pugi::xml_node span);
    /// Where the pen stands after a chunk of `pieces` set from `x` by its anchor.
    double chunk_end(pugi::xml_node element, const TextChunk& chunk, double x, const std::vector<TextRun>& pieces);
    /// The pieces of one chunk in looks of their own, as texts side by side in a group.
    void styled_pieces(pugi::xml_node element, const TextChunk& chunk, const std::vector<TextRun>& pieces,
                       const Affine& full, const Place& place);
    /// The lines `text-decoration` draws along a text of `width` set at (x, baseline) in `layout`: beneath it, or
    /// with `through`, the line through it. Each is a rectangle painted as the text is, in the units of `box`.
    void text_lines(pugi::xml_node element, const ComputedStyle& style, const text_layout::TextLayout& layout, double x,
                    double baseline, double width, const Rect& box, const Affine& full, const Place& place,
                    bool through);
    /// Skewed text in plain paints as its letters' outlines (`glyphs`, in the text's user space, which `full` maps
    /// into `place`) with the skew built in: a path of its fill and one of its outline, in paint order. False, with
    /// nothing made, when it has no letters to draw.
    bool skewed_text(pugi::xml_node source, pugi::xml_node element, const ComputedStyle& style,
                     const std::string& content, const BezierPath& glyphs, const document::TextStyle& look,
                     const Affine& full, const Place& place);
    /// A text whose outline is painted above its fill: the text with its fill alone, and above it a copy with the
    /// outline alone, composed in a group when the text fades or blends.
    void stroke_above_fill(document::Entity entity, const ComputedStyle& style, pugi::xml_node element,
                           const Place& place);
    /// A text's `parts`, each placed as the text is, added in paint order. Where the text fades or blends they are
    /// composed in a group named `name` first, so that it fades and blends as one text.
    void text_parts_as_one(std::span<document::Entity> parts, const std::string& name, const ComputedStyle& style,
                           pugi::xml_node element, const Place& place);
    /// What a text paints that text cannot: a fill or an outline painted by a gradient or a pattern. Each part in
    /// paint order is a copy of `entity` with that part alone, or, for a part so painted, a picture of its paint
    /// through what such a copy drawn in white covers. `box` is the text's box in its user space, `reach` what its
    /// outline may cover.
    void text_parts(document::Entity entity, const ComputedStyle& style, pugi::xml_node element, bool fill_pictured,
                    bool stroke_pictured, const Rect& box, const Rect& reach, const Affine& full, const Place& place);
    /// The box of a text's first line as its font sets it: the advance across, ascent and descent around the baseline.
    std::optional<Rect> text_box(pugi::xml_node element, const LengthContext& lengths);
    /// How far a line of `content` in `style` moves the pen, trailing spaces included.
    double advance_of(const ComputedStyle& style, std::string_view content, pugi::xml_node element);
    /// The font, weight, slant, size and letter spacing a line of `element` in `style` is laid out with.
    document::TextStyle line_style(const ComputedStyle& style, pugi::xml_node element);
    /// The first installed family of the list, generic names resolved; a missing font is reported.
    std::string font_family_for(const ComputedStyle& style, pugi::xml_node element);
    text_layout::TextLayoutContext& layout_context();

    /// A group for `element`'s content that carries the parts of `full` a group transform can hold; the rest
    /// is pending for its children. Clip paths and masks of the element go on it.
    struct OpenedGroup {
        document::Group* group = nullptr;
        document::GroupID id;
        Place inner;
        std::vector<PictureCut> cuts; ///< When the group must become a picture to be cut as it should.
    };
    std::optional<OpenedGroup> open_group(pugi::xml_node element, const ComputedStyle& style, const Affine& full,
                                          const Place& place, std::string_view fallback_name);
    /// Cuts a viewport's group to its `frame`, in the space its children are placed in, unless `overflow` shows
    /// what lies outside.
    void clip_to_viewport(OpenedGroup& opened, std::string_view overflow, const Rect& frame);
    /// For a leaf with a clip path or mask: a group of its own that holds them, in the place's space.
    /// The wrapper's members collect in `members`; the caller hands them to `wrapper` once the leaf is made.
    std::optional<Place> wrap_if_clipped(pugi::xml_node element, const ComputedStyle& style, const Affine& full,
                                         const Place& place, std::vector<document::HierarchyNode>& members,
                                         std::optional<document::GroupID>& wrapper,
                                         const std::optional<Rect>& clip_rectangle = std::nullopt);
    /// Hands the wrapper its members; one whose mask or clip needs a picture becomes one.
    void close_wrapper(const std::optional<document::GroupID>& wrapper, std::vector<document::HierarchyNode>& members,
                       const Place& place, pugi::xml_node element);
    /// The masks of a mask element, placed for a group; none when it hides everything.
    std::optional<std::vector<document::GroupMask>> masks_of(pugi::xml_node mask, pugi::xml_node target,
                                                             const Affine& user_to_group);
    /// A clip path given as a shape (`circle()`, `ellipse()`, `inset()`, `polygon()`) about the element's box, in its
    /// user space; none when `text` is no such shape.
    std::optional<BezierPath> basic_shape(std::string_view text, pugi::xml_node element, const ComputedStyle& style);
    /// The rectangle outside which a mask hides everything, in the target's user space; none when it is empty.
    std::optional<Rect> mask_region(pugi::xml_node mask, pugi::xml_node target, const LengthContext& lengths);
    /// False when the clip leaves nothing to draw. A clip or mask that group clips and masks cannot hold exactly
    /// goes to `cuts` instead when a painter is at hand.
    bool attach_clip_and_masks(document::Group& group, pugi::xml_node element, const ComputedStyle& style,
                               const Affine& user_to_group, const Affine& user_to_canvas,
                               std::vector<PictureCut>& cuts);

    // Pictures.
    bool can_picture() const { return static_cast<bool>(options_.painter); }
    /// How much of each pixel of a frame something lets through, or none when it could not be drawn.
    using CoverageSource = std::function<std::optional<std::vector<float>>(const PictureFrame&)>;
    /// Replaces the group `id` among `place.out` by a picture of it, cut by `cuts` and by `coverage`, that blends by
    /// `blend`. The picture, or none when nothing of the group was left to draw.
    std::optional<document::EntityID> picture_of_group(document::GroupID id, const Place& place,
                                                       std::span<const PictureCut> cuts, document::BlendMode blend,
                                                       pugi::xml_node element, std::string_view why,
                                                       const CoverageSource* coverage = nullptr);
    /// Replaces each layer that blends by a mode the document lacks by a picture of it already blended with what
    /// lies behind it, once the whole drawing is made.
    void blend_with_backdrops();
    /// How much of each pixel of a picture `cut` lets through, or none when it could not be drawn.
    std::optional<std::vector<float>> cut_coverage(const PictureCut& cut, const Place& place,
                                                   const PictureFrame& frame);
    /// The nodes under `roots`, moved out of the project into a project of their own that draws `frame`'s part of
    /// the canvas.
    document::Project take_out(std::vector<document::HierarchyNode> roots, const Affine& to_canvas,
                               const PictureFrame& frame);
    /// The pixels of the part of the canvas that `region` covers, or of the whole canvas.
    PictureFrame picture_frame(const std::optional<Rect>& region) const;
    /// Around what the nodes under `roots` draw, on the canvas; none when some layer has no box.
    std::optional<Rect> canvas_bounds(const std::vector<document::HierarchyNode>& roots, const Affine& to_canvas) const;
    /// Each layer under `roots` with the map from the space it is placed in to the space `to_roots` maps the roots
    /// into, in no set order, until `visit` returns false.
    void each_layer(const std::vector<document::HierarchyNode>& roots, const Affine& to_roots,
                    const std::function<bool(const document::Entity&, const Affine&)>& visit) const;
    /// Whether the masks and clip paths that `cut` refers to, one after the other, come to one being drawn.
    bool leads_back(pugi::xml_node cut, const LengthContext& lengths);
    /// A clip path's shape whose outlines cross under the even-odd rule, which layers cannot fill.
    bool crosses_under_even_odd(pugi::xml_node element, const LengthContext& lengths);
    /// Whether two drawn layers under `members` may overlap, in their group's space.
    /// With `touching`, layers whose boxes only meet at an edge count as overlapping.
    bool layers_may_overlap(const std::vector<document::HierarchyNode>& members, bool touching = true) const;
    bool blends_inside(const std::vector<document::HierarchyNode>& members) const;
    document::EntityID add_entity(document::Entity entity, const Place& place);
    /// Gives a leaf its place and what its style says of opacity, visibility and blending; a blend mode that the
    /// document lacks is noted and left normal.
    void place_leaf(document::Entity& entity, const document::Transform& transform, const ComputedStyle& style,
                    pugi::xml_node element);
    bool take_node();

    // Markers.
    /// The markers of a shape at the vertices of its outline, in `place`; `full` maps its user space there.
    void markers(pugi::xml_node element, const ComputedStyle& style, const BezierPath& path, const Affine& full,
                 const Place& place);
    /// One marker's content with its reference point at `vertex`, turned by `angle` (radians) where it orients
    /// itself; `at_start` for the path's first vertex, where it may face the other way.
    void marker_at(pugi::xml_node marker, const ComputedStyle& style, Point vertex, double angle, bool at_start,
                   const Affine& full, const Place& place);
    /// The area a stroke in `style` covers along `path`, in the same space, as fine as `full` needs.
    BezierPath stroke_area(const ComputedStyle& style, const BezierPath& path, const Affine& full) const;
    /// A stroke whose paint is a gradient, or that must skew with its shape, as its outline filled with that paint;
    /// none for any other stroke or when it cannot be made.
    /// `unit_space` maps the unit square onto the box that a gradient in box units is laid over, where that is not
    /// the shape's own.
    std::optional<document::Entity> outlined_stroke(pugi::xml_node element, const ComputedStyle& style,
                                                    const ShapeOutline& outline, const Affine& full,
                                                    const LengthContext& lengths, bool skewed,
                                                    const std::optional<Affine>& unit_space);

    // Shapes and paint.
    /// A stroke-less layer whose radial gradient is stretched takes the stretch on itself, its geometry becoming a
    /// path with the opposite stretch, so that the gradient stays exact.
    void stretch_for_gradient(pugi::xml_node element, const ComputedStyle& style, const ShapeOutline& outline,
                              const std::optional<Rect>& bounds, document::Shape& shape, document::Transform& transform,
                              Affine& user_to_geometry);
    std::optional<ShapeOutline> outline_of(pugi::xml_node element, const LengthContext& lengths);
    std::optional<Rect> user_bounds(pugi::xml_node element, const LengthContext& lengths, std::size_t depth);
    std::optional<document::WireFill> fill_of(pugi::xml_node element, const ComputedStyle& style,
                                              const std::optional<Rect>& bounds, const Affine& user_to_geometry,
                                              const LengthContext& lengths);
    std::optional<document::WireStroke> stroke_of(pugi::xml_node element, const ComputedStyle& style,
                                                  const std::optional<Rect>& bounds, const Affine& user_to_geometry,
                                                  const LengthContext& lengths);
    /// For a fill with a radial gradient: the map from the gradient's own space into the space `user_to_geometry`
    /// leads to, which takes its circles to ellipses when it stretches.
    std::optional<Affine> radial_gradient_map(const ComputedStyle& style, const std::optional<Rect>& bounds,
                                              const Affine& user_to_geometry);
    /// A gradient that a fill cannot hold (a focus, a focal radius, a repeating or reflecting spread) paints `area` (in
    /// the element's user space, `full` mapping it into `place`) as a picture of it in a group cut to the area; false,
    /// with nothing made, for any other paint. With `only_check`, nothing is made either way. With `coverage`, any
    /// gradient paints: the picture covers the bounds of `area` and lets through what the coverage does, uncut.
    bool gradient_picture(pugi::xml_node element, const SvgPaint& paint, double opacity,
                          const std::optional<Rect>& bounds, const BezierPath& area, bool even_odd, const Affine& full,
                          const Place& place, const LengthContext& lengths, std::string_view what,
                          bool only_check = false, const CoverageSource* coverage = nullptr);
    /// A gradient in the units of a box that has no width or height paints nothing: the paint becomes its fallback
    /// colour, or none.
    void drop_box_less_gradient(SvgPaint& paint, const std::optional<Rect>& bounds);
    /// The gradient's `stop` elements as stops, each no earlier than the one before, with their opacity.
    std::vector<document::GradientStop> gradient_stops(const std::vector<pugi::xml_node>& stops,
                                                       const LengthContext& lengths);
    /// A stroke's gradient that comes to one colour, as one of no length or radius does, as that colour; none for
    /// any other stroke.
    std::optional<document::Color> gradient_as_one_color(pugi::xml_node element, const ComputedStyle& style,
                                                         const std::optional<Rect>& bounds,
                                                         const Affine& user_to_geometry, const LengthContext& lengths);
    /// The solid colour of a paint: a reference's gradient gives one colour of its stops.
    std::optional<document::Color> solid_color_of(pugi::xml_node element, const SvgPaint& paint, double opacity,
                                                  std::string_view property);
    std::optional<BezierPath> clip_outline(pugi::xml_node clip, pugi::xml_node target, const LengthContext& lengths);
    /// What a pattern paints: a fill's outline by its rule, or a stroke's outline, in the element's user space, at
    /// the paint's opacity.
    struct PatternArea {
        BezierPath path;
        bool even_odd = false;
        double opacity = 1;
    };
    /// The pattern that `paint` refers to, or none.
    pugi::xml_node pattern_of(const SvgPaint& paint) const;
    /// Where a pattern's tiles are laid: the map from that user space into a place's space, and the outline whose
    /// box the pattern's units refer to. An element's own, or its context's for a paint taken from a context.
    struct PatternSpace {
        Affine user_to_place;
        ShapeOutline boxed;
    };
    std::optional<PatternSpace> pattern_space(const SvgPaint& paint, const Affine& full, const ShapeOutline& outline,
                                              const Place& place) const;
    /// Whether the space has the box that `pattern`'s units may refer to.
    bool has_box_for(pugi::xml_node pattern, const PatternSpace& space) const;
    /// The pattern paints `area` of the element (in its user space, which `full` maps into `place`) as one image or
    /// as copies of its tile laid in `space`, in a group cut to the area and put in `place`; a group that fades over
    /// overlapping layers, or that blends, becomes a picture of it.
    void pattern_paint(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place,
                       const PatternSpace& space, pugi::xml_node pattern, const PatternArea& area);
    /// The tiles of `pattern` laid in `space` that cover `painted` (in the element's user space) into `group`.
    void pattern_tiles(pugi::xml_node element, const Affine& full, const Place& place, const PatternSpace& space,
                       pugi::xml_node pattern, const Rect& painted, document::Group& group);
    /// A pattern of one image that covers what it paints (`painted`) is that image in `group`; false, with nothing
    /// made, for any other pattern.
    bool image_pattern(const Affine& full, const Place& place, const ShapeOutline& outline, pugi::xml_node pattern,
                       const Rect& painted, document::Group& group);
    /// Any other pattern is copies of its tile in `group`, as many as cover `painted` (in the user space).
    void tiled_pattern(pugi::xml_node element, const Affine& full, const Place& place, const ShapeOutline& outline,
                       pugi::xml_node pattern, const Rect& painted, document::Group& group);
    /// The pattern along `pattern`'s references that gives the attribute, or `pattern` itself.
    pugi::xml_node pattern_attribute_source(pugi::xml_node pattern, const char* name) const;
    /// The first pattern along `pattern`'s references that has content, or none.
    pugi::xml_node pattern_content_holder(pugi::xml_node pattern) const;
    /// The pattern's tile in the shape's user space before the pattern's own transform: in `box`'s units unless
    /// the pattern says user space, where its lengths resolve against `lengths`.
    Rect pattern_tile(pugi::xml_node pattern, const Rect& box, const LengthContext& lengths) const;

    // Look-ups.
    pugi::xml_node find_id(std::string_view id) const;
    ComputedStyle styled(pugi::xml_node element, const ComputedStyle& parent, const LengthContext& lengths);
    /// Puts the context's paints in place of `context-fill` and `context-stroke`; none without a context.
    void resolve_context(ComputedStyle& style, pugi::xml_node element);
    /// The element's style as if it stood where it is written, for gradients, stops, clip paths and masks.
    ComputedStyle style_in_place(pugi::xml_node element, const LengthContext& lengths);
    /// The same, for an element read where it stands rather than walked, with what of its own style could not be
    /// read, or was read by a guess, noted against `where`.
    ComputedStyle noted_style_in_place(pugi::xml_node element, const LengthContext& lengths, pugi::xml_node where);
    std::string name_of(pugi::xml_node element, std::string_view fallback) const;
    /// The transform of an element read where it stands, about its origin; none where it cannot be read.
    Affine own_transform(pugi::xml_node element, const LengthContext& lengths);

    // Report.
    void note(document::ImportOutcome outcome, std::string_view code, pugi::xml_node element, std::string message);
    /// The line of the text that `element` starts on, counting from one; none when it is not known.
    std::optional<std::size_t> line_of(pugi::xml_node element);
    void note_style_problem(const StyleProblem& problem, pugi::xml_node element);
    /// Notes each id that several elements have and that something refers to.
    void note_repeated_ids();
    /// Whether the element is SVG's; the first element of each other namespace the walk meets is noted.
    bool svg_or_noted(pugi::xml_node element);
    /// Whether the element's conditions let it be shown; one left out for the reader's language is noted.
    bool passes_conditions(pugi::xml_node element);
    /// Notes each attribute of `element` whose value cannot be read, or is read as a guess, against `where` (the
    /// element itself when null).
    void check_attributes(pugi::xml_node element, const LengthContext& lengths, pugi::xml_node where = {});
    /// The attributes of a gradient or pattern, of those it refers to and of their stops.
    void check_paint_server(pugi::xml_node server, const LengthContext& lengths);
    void native();
    void fail(std::string message);

    pugi::xml_node root_;
    std::string_view text_;
    /// Where each line after the first starts in `text_`, found when first needed.
    std::optional<std::vector<std::size_t>> line_starts_;
    const SvgImportOptions& options_;
    IdSource& ids_;
    document::Project& project_;
    document::ImportReport& report_;
    StyleSheet sheet_;
    std::unordered_map<std::string_view, pugi::xml_node> ids_by_name_;
    /// Ids that more than one element has.
    std::set<std::string_view, std::less<>> repeated_ids_;
    std::set<std::pair<std::string, std::string>> noted_;
    /// The namespaces outside SVG whose elements were noted as left out.
    std::set<std::string, std::less<>> foreign_namespaces_;
    std::vector<pugi::xml_node> use_stack_;
    std::unordered_map<const void*, ComputedStyle> in_place_styles_;
    std::unique_ptr<text_layout::TextLayoutContext> own_text_;
    std::size_t nodes_ = 0;
    /// The report's length when the element being converted was reached: a node made from it is native when
    /// nothing was noted since.
    std::size_t entries_at_element_ = 0;
    std::optional<std::string> failure_;
    /// While set, notes collect here rather than in the report.
    std::vector<HeldNote>* held_notes_ = nullptr;
    /// The masks and clip paths being drawn, so that one that refers to itself ends.
    std::vector<pugi::xml_node> cut_stack_;
    /// Above zero while a clip path's content is drawn as coverage: opaque white, by the clip rule.
    std::size_t coverage_depth_ = 0;
    /// Layers that blend by a mode the document lacks (hue, saturation, color, luminosity), waiting for the drawing
    /// behind them; and that of the leaf being made.
    struct PendingBlend {
        document::HierarchyNode node;
        std::string mode;
        pugi::xml_node element;
    };
    std::vector<PendingBlend> pending_blends_;
    std::optional<PendingBlend> leaf_blend_;
    /// The patterns whose tiles are being made.
    std::vector<pugi::xml_node> pattern_stack_;
    /// Leaves' wrappers whose cuts wait for their content.
    std::vector<std::pair<document::GroupID, std::vector<PictureCut>>> pending_cuts_;
    LengthContext viewport_;
    /// The fill and stroke that `context-fill` and `context-stroke` stand for: those of the shape whose markers, or
    /// of the use whose copy, is being made.
    struct ContextPaints {
        SvgPaint fill, stroke;
        pugi::xml_node element;
        /// The unit square onto the context's box on the canvas; none when it has no box.
        std::optional<Affine> unit_to_canvas;
        /// The context's user space onto the canvas.
        Affine user_to_canvas;
        /// The context's box in its user space.
        std::optional<Rect> bounds;
    };
    /// The unit square onto `bounds` (in a user space that `user_to_canvas` maps onto the canvas).
    static std::optional<Affine> unit_box_map(const std::optional<Rect>& bounds, const Affine& user_to_canvas);
    std::optional<ContextPaints> context_;
    /// The pixels of the gradients' pictures made so far.
    std::size_t gradient_picture_pixels_ = 0;
    /// A nested drawing that a use shows, and that use, whose width and height stand in for the drawing's.
    std::optional<std::pair<pugi::xml_node, pugi::xml_node>> sized_by_use_;
    /// The markers being drawn, so that one drawn inside itself ends.
    std::vector<pugi::xml_node> marker_stack_;
};

} // namespace corvane::import_svg
